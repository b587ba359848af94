/*
 * Passes the rows from 1 on through CommaText to a TTextFile; a failed write raises before Close
 * can put the new file in place.
 */
#include "csv/csv_export.h"

#include "csv/comma_text.h"
#include "csv/text_file.h"
#include "grid/string_grid.h"

namespace mf {

void ExportGridToCsv(TStringGrid& grid, const std::string& file_name) {
  TTextFile file(file_name);
  file.Rewrite();
  InOutCheck(file);
  for (int row = 1, last = grid.RowCount() - 1; row <= last; ++row) {
    file.Write(CommaText(grid.Rows(row)));
    InOutCheck(file);
    file.WriteLn();
    InOutCheck(file);
  }
  file.Close();
  InOutCheck(file);
}

}  // namespace mf
