/*
 * Computes at compile time the 256-entry tables behind the header's inline tests, so that classing
 * a byte costs one array read.
 */
#include "xml/xml_char_classes.h"

namespace mf::xml_classes {
namespace {

constexpr bool NameStart(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 128;
}

constexpr bool NameChar(int c) {
  return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

constexpr bool Control(int c) {
  return c >= 1 && c < 32 && c != 9 && c != 10 && c != 13;
}

// Classes overlap: LF gets kWhitespace, kTextStop, kAttrStopStrict and kMarkupStop, 1 + 2 + 8 + 16
// = 27, while TAB gets 1 + 8 = 9. Byte 0 stops every kind of run but is not kControl.
constexpr std::uint8_t Classes(int c) {
  std::uint8_t bits = 0;
  if (c == ' ' || c == 9 || c == 10 || c == 13) bits |= kWhitespace;
  if (c == '<' || c == '&' || c == ']' || (c < 32 && c != 9)) bits |= kTextStop;
  if (c == '"' || c == '\'' || c == '&' || c == '<' || c == 0) bits |= kAttrStop | kAttrStopStrict;
  if (c < 32) bits |= kAttrStopStrict;
  if (c == '-' || c == '?' || c == ']' || c == '>' || (c < 32 && c != 9)) bits |= kMarkupStop;
  if (Control(c)) bits |= kControl;
  return bits;
}

template <typename Predicate>
constexpr Table Build(Predicate predicate) {
  Table table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(predicate(c));
  return table;
}

}  // namespace

// constinit has the tables filled before any dynamic initialisation, so static initialisers in
// other files can read them.
constinit const Table kNameStart = Build(NameStart);
constinit const Table kNameChar = Build(NameChar);
constinit const Table kScan = Build(Classes);

}  // namespace mf::xml_classes
