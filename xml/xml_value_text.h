// The text forms of the store's integer and boolean values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

// "-" for a negative value, then the decimal digits; never a "+". Written
// into buffer.
using IntegerTextBuffer = char[12];
std::string_view FormatInteger(std::int32_t value, IntegerTextBuffer& buffer) noexcept;

// Blanks (spaces, tabs), an optional sign, an optional base prefix ("$", "x",
// "X", "0x", "0X" hexadecimal; "&" octal; "%" binary) and one or more digits
// of that base, nothing after them. Texts of 256 bytes or more, and values
// outside the 32-bit signed range, are not accepted.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// "True" or "False".
const char* BooleanToText(bool value) noexcept;

// "TRUE" or "FALSE", ASCII letters in any case; nothing else.
std::optional<bool> ParseBooleanText(std::string_view text) noexcept;

}  // namespace mf
