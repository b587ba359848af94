// Small byte-level text helpers shared by the reader, the store and the URI.
#pragma once

#include <string_view>

namespace mf::text {

constexpr bool IsAsciiLetter(int c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsAsciiDigit(int c) noexcept {
  return c >= '0' && c <= '9';
}

// True when a and b are equal with ASCII letters compared without case.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace mf::text
