// Byte classes of the XML reader. Names are judged byte by byte: every byte
// from 128 up counts as a name start, so UTF-8 sequences are never decoded.
#pragma once

#include <array>
#include <cstdint>

namespace mf::xml_classes {

using Table = std::array<std::uint8_t, 256>;

// Scanning classes, one bit each, so that a hot loop tests one table entry.
enum : std::uint8_t {
  kWhitespace = 1 << 0,      // space, TAB, LF, CR
  kTextStop = 1 << 1,        // ends a run of plain text: < & ] and bytes 0 to 31 but TAB
  kAttrStop = 1 << 2,        // ends a run of an attribute value: quotes, &, <, byte 0
  kAttrStopStrict = 1 << 3,  // kAttrStop and bytes 1 to 31
  kMarkupStop = 1 << 4,  // ends a run in comments, PIs, CDATA: - ? ] > and bytes 0 to 31 but TAB
  kControl = 1 << 5,     // bytes 1 to 8, 11, 12, 14 to 31
};

extern const Table kNameStart;  // A-Z a-z _ : and 128-255
extern const Table kNameChar;   // name start, 0-9 - .
extern const Table kScan;       // the scanning classes above

inline bool IsNameStart(int c) noexcept {
  return c >= 0 && kNameStart[c];
}
inline bool IsNameChar(int c) noexcept {
  return c >= 0 && kNameChar[c];
}
inline bool IsWhitespace(int c) noexcept {
  return c >= 0 && (kScan[c] & kWhitespace);
}
inline bool IsWhitespaceByte(char c) noexcept {
  return kScan[static_cast<unsigned char>(c)] & kWhitespace;
}
inline bool IsControl(int c) noexcept {
  return c >= 0 && (kScan[c] & kControl);
}

}  // namespace mf::xml_classes
