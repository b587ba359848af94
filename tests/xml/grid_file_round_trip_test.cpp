// Saving a grid and loading the file into an empty grid of the same size
// gives back every cell, for random grids and cell texts of any bytes from
// 1 to 255, markup among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "grid/string_grid.h"
#include "tests/support/test_folder.h"
#include "tests/support/xml_config_model.h"
#include "tests/xml/property_seeds.h"
#include "xml/grid_file.h"

namespace mf {
namespace {

using testing_seeds::Random;

// The length is a target: pieces are added whole, so the text can pass it by up to 8 bytes, when
// the 9-byte "<![CDATA[" is added one byte short. A target of 0 gives an empty text.
std::string RandomText(Random& random) {
  static const std::vector<std::string> pieces = {
      "\r\n",  "\r",   "\n",   "\t",        "\"",   "'", "]]>", "&",        "<",    ">",
      "&amp;", "&#1;", "<!--", "<![CDATA[", "</x>", " ", "  ",  "\xC3\xA9", "\x7F", "\xFF"};
  std::string text;
  const std::size_t length = random.OneIn(20) ? random.Below(400) : random.Below(16);
  while (text.size() < length) {
    if (random.OneIn(3)) {
      text += random.Pick(pieces);
    } else {
      text += static_cast<char>(1 + random.Below(255));
    }
  }
  return text;
}

TEST(GridFileRoundTrip, LoadingASavedGridGivesBackEveryCell) {
  testing_files::TestFolder folder;
  const std::string file = folder.File("Grille.XML");
  for (std::uint64_t seed : testing_seeds::Seeds(40)) {
    // Each seed drives its own generator for size, cells and texts, which is why one seed alone
    // repeats a failure.
    Random random(seed);
    const bool large = random.OneIn(8);
    const int cols = 1 + static_cast<int>(random.Below(large ? 20 : 6));
    const int rows = 1 + static_cast<int>(random.Below(large ? 300 : 60));
    TStringGrid saved;
    saved.SetColCount(cols);
    saved.SetRowCount(rows);
    for (int c = 0; c < cols; ++c) {
      for (int r = 0; r < rows; ++r) {
        // Of the ten kinds, 0 to 2 leave the cell unset, 3 sets and then empties it, and 4 to 9
        // give it a random text.
        const std::size_t kind = random.Below(10);
        if (kind < 3) continue;  // no entry
        saved.SetCells(c, r, kind == 3 ? "x" : RandomText(random));
        if (kind == 3) saved.SetCells(c, r, "");  // an emptied entry
      }
    }
    SaveToFile(saved, file);

    TStringGrid loaded;
    // The size must match that of the saved grid, because a load skips entries outside the grid.
    loaded.SetColCount(cols);
    loaded.SetRowCount(rows);
    LoadFromFile(loaded, file);
    int differences = 0;
    for (int c = 0; c < cols && differences < 5; ++c) {
      for (int r = 0; r < rows && differences < 5; ++r) {
        if (loaded.Cells(c, r) == saved.Cells(c, r)) continue;
        ++differences;
        ADD_FAILURE() << "seed " << seed << " (MF_SEED=" << seed << " runs it alone), a " << cols
                      << " x " << rows << " grid: cell (" << c << ", " << r << ") saved as "
                      << store_model::Quote(saved.Cells(c, r)) << " loads as "
                      << store_model::Quote(loaded.Cells(c, r));
      }
    }
    // Stops at the first seed that fails, after at most 5 reported cells.
    if (differences > 0) return;
  }
}

}  // namespace
}  // namespace mf
