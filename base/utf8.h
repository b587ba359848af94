// The UTF-8 encoder of the reader, the store and the code page conversions.
#pragma once

#include <cstdint>
#include <string>

namespace mf {

// Writes the UTF-8 bytes of a code point up to 0x10FFFF (surrogates too) at
// out; returns the end of what it wrote, at most four bytes.
inline char* EncodeUtf8(std::uint32_t code, char* out) noexcept {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
    return out;
  }
  int continuation = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  *out++ = static_cast<char>(kLead[continuation] | (code >> (6 * continuation)));
  while (continuation-- > 0) {
    *out++ = static_cast<char>(0x80 | ((code >> (6 * continuation)) & 0x3F));
  }
  return out;
}

inline void AppendUtf8(std::string& out, std::uint32_t code) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(code, bytes));
}

}  // namespace mf
