// A list of texts as one line of comma-separated fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mf {

class TStringGridStrings;

// Fields holding a byte 0x00..0x20, a double quote or a comma are quoted,
// with inner double quotes doubled; a single empty text gives "".
std::string CommaText(const std::vector<std::string_view>& texts);
// The comma text of a grid row, column 0 first.
std::string CommaText(const TStringGridStrings& row);

}  // namespace mf
