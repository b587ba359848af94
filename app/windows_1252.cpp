/*
 * Checks UTF-8 one sequence at a time, stepping by the length the lead byte calls for and stopping
 * at the first bad one. The conversion goes byte by byte and cannot fail, since every byte value
 * has a code point.
 */
#include "app/windows_1252.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/utf8.h"

namespace mf {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Length of the well-formed sequence starting at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char second_low = 0x80, second_high = 0xBF;
  // C0 and C1 are left out: they could only begin overlong forms of ASCII.
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    // E0 80 80 would spell U+0000 in three bytes; from A0 on the value is at least U+0800.
    if (lead == 0xE0) second_low = 0xA0;
    // ED A0 80 would be the surrogate U+D800.
    if (lead == 0xED) second_high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  // Must come before at(1), which would otherwise read past the end of a cut sequence.
  if (i + length > text.size()) return 0;
  if (!InRange(at(1), second_low, second_high)) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!InRange(at(k), 0x80, 0xBF)) return 0;
  }
  return length;
}

// Indexed by byte - 0x80, so 0x80 gives U+20AC; bytes outside 0x80 to 0x9F are their own code
// points.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint16_t CodePoint(unsigned char byte) {
  return InRange(byte, 0x80, 0x9F) ? kHighControls[byte - 0x80] : byte;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char byte : text) AppendUtf8(out, CodePoint(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace mf
