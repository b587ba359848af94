// Writes the data rows of a grid as comma text lines.
#pragma once

#include <string>

namespace mf {

class TStringGrid;

// Writes rows 1 to RowCount - 1 as comma text lines ending with CR LF.
// Raises EInOutError at the first file step that fails.
void ExportGridToCsv(TStringGrid& grid, const std::string& file_name);

}  // namespace mf
