/*
 * Checks how CommaText joins fields into one line and which bytes make it quote a field, first on
 * plain lists and then on a grid row.
 */
#include "csv/comma_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "grid/string_grid.h"

namespace mf {
namespace {

TEST(CommaText, QuotesFieldsByTheirBytes) {
  using Row = std::vector<std::string_view>;
  // A single empty field gives two quotes, which keeps it apart from a row without fields; in
  // longer rows empty fields stay bare.
  const struct {
    Row texts;
    const char* line;
  } cases[] = {
      {{"1", "523", "9921", "77"}, "1,523,9921,77"},
      {{"", "", "", ""}, ",,,"},
      {{"2", "a b", "x\"y", "p,q"}, "2,\"a b\",\"x\"\"y\",\"p,q\""},
      {{"1", "42", "a b", "x\"y", ""}, "1,42,\"a b\",\"x\"\"y\","},
      {{"3", " 5", "it's", "a;b"}, "3,\" 5\",it's,a;b"},
      {{""}, "\"\""},
      {{}, ""},
      {{"\t"}, "\"\t\""},
      {{"a\r\nb", "c"}, "\"a\r\nb\",c"},
      {{"\xC3\xA9", "=\x7F"}, "\xC3\xA9,=\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommaText(c.texts), c.line);
  // The length is given because a C string would end at the zero byte.
  EXPECT_EQ(CommaText(Row{std::string_view("\0", 1)}), std::string("\"\0\"", 3));
}

TEST(CommaText, GridRowIsItsColCountCellsColumnZeroFirst) {
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(51);
  grid.SetCells(0, 7, "7");
  grid.SetCells(1, 7, "5120");
  grid.SetCells(3, 7, "9001");
  // Cell (2, 7) was never set and still takes its place as an empty field.
  EXPECT_EQ(CommaText(grid.Rows(7)), "7,5120,,9001");
}

}  // namespace
}  // namespace mf
