/*
 * Reads one grid row on demand through the grid and holds no texts itself.
 */
#include "grid/string_grid_strings.h"

#include "grid/string_grid.h"

namespace mf {

int TStringGridStrings::Count() const {
  return grid_.ColCount();
}

std::string TStringGridStrings::Get(int index) const {
  if (index < 0 || index >= grid_.ColCount()) return std::string();
  return grid_.Cells(index, row_);
}

}  // namespace mf
