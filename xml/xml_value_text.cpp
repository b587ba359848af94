/*
 * Converts 32-bit integers and booleans to and from text, reporting text it cannot accept as an
 * empty optional. Integer parsing strips blanks, then the sign, then the base prefix, in that
 * order, and gathers the remaining digits in 64 bits so that the range is checked before
 * narrowing.
 */
#include "xml/xml_value_text.h"

#include "xml/xml_text_helpers.h"

#include <charconv>

namespace mf {
namespace {

constexpr std::size_t kMaxIntegerTextLength = 255;

int DigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Higher than any base in use, so the caller's single digit >= base test also rejects characters
  // that are no digits.
  return 99;
}

// Removes a base prefix from the front of text and gives the base.
unsigned TakeBasePrefix(std::string_view& text) noexcept {
  if (text.empty()) return 10;
  switch (text[0]) {
    case '$':
    case 'x':
    case 'X':
      text.remove_prefix(1);
      return 16;
    case '&':
      text.remove_prefix(1);
      return 8;
    case '%':
      text.remove_prefix(1);
      return 2;
    case '0':
      // Without the x, the zero stays in the text as a digit: "0" parses, and "010" is decimal
      // ten.
      if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return 16;
      }
      return 10;
    default:
      return 10;
  }
}

}  // namespace

std::string_view FormatInteger(std::int32_t value, IntegerTextBuffer& buffer) noexcept {
  // The longest result, -2147483648, takes 11 of the 12 chars, so to_chars has room; no terminator
  // is written.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  if (text.size() > kMaxIntegerTextLength) return std::nullopt;
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  unsigned base = TakeBasePrefix(text);
  // A prefix with nothing after it, such as "$" or "0x", ends here.
  if (text.empty()) return std::nullopt;
  // Any magnitude above 2^31 is out of range, whatever the base: stop there.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    unsigned digit = static_cast<unsigned>(DigitValue(c));
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Once clamped, the value stays above the limit in later steps and cannot overflow 64 bits,
    // while the remaining characters are still checked as digits.
    if (magnitude > kLimit) magnitude = kLimit + 1;
  }
  if (negative) {
    // The negative side reaches one further: "-$80000000" gives -2147483648, but "$80000000" is
    // refused instead of wrapping.
    if (magnitude > kLimit) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

const char* BooleanToText(bool value) noexcept {
  return value ? "True" : "False";
}

std::optional<bool> ParseBooleanText(std::string_view text) noexcept {
  if (text::EqualsIgnoringAsciiCase(text, "TRUE")) return true;
  if (text::EqualsIgnoringAsciiCase(text, "FALSE")) return false;
  return std::nullopt;
}

}  // namespace mf
