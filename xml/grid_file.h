// The grid file: the grid's cell texts as a document of the XML store.
#pragma once

#include <string>

namespace mf {

class TStringGrid;

// Writes the grid file; the previous file is replaced only by a complete new one.
void SaveToFile(const TStringGrid& grid, const std::string& file_name);

// Loads the cell entries of a grid file into the grid.
void LoadFromFile(TStringGrid& grid, const std::string& file_name);

}  // namespace mf
