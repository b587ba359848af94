/*
 * Builds one line by appending field after field, quoting only those that need it; both CommaText
 * overloads differ just in how they fetch the text at an index.
 */
#include "csv/comma_text.h"

#include <string>

#include "grid/string_grid_strings.h"

namespace mf {
namespace {

// Unsigned, because a UTF-8 byte such as 0xC3 would be negative as a signed char and pass the test
// for 0x20 and below.
bool ForcesQuoting(unsigned char byte) {
  return byte <= 0x20 || byte == '"' || byte == ',';
}

bool NeedsQuoting(std::string_view text) {
  for (char c : text) {
    if (ForcesQuoting(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

void AppendField(std::string& line, std::string_view text) {
  if (!NeedsQuoting(text)) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

template <typename TextAt>
std::string JoinFields(int count, TextAt text_at) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    AppendField(line, text_at(i));
    if (i < count - 1) line += ',';
  }
  // Without this, one empty field would give the same empty line as no fields; two empty fields
  // already give a lone comma.
  if (line.empty() && count == 1) line = "\"\"";
  return line;
}

}  // namespace

std::string CommaText(const std::vector<std::string_view>& texts) {
  return JoinFields(static_cast<int>(texts.size()), [&](int i) { return texts[i]; });
}

std::string CommaText(const TStringGridStrings& row) {
  return JoinFields(row.Count(), [&](int i) { return row.Get(i); });
}

}  // namespace mf
