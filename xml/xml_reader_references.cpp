// References, attribute values and the expansion of declared entities.
#include "base/exceptions.h"
#include "base/utf8.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_reader_parser.h"
#include "xml/xml_text_helpers.h"

namespace mf {

using namespace xml_classes;

namespace {

// Gives -1 for whatever is no digit of the base, which is what ends the digit loop of
// ReadCharacterReference. With hex set, 'F' gives 70 - 65 + 10 = 15; without it, 'F' gives -1.
int DigitValue(int c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The five predefined entities; 0 for any other name.
char PredefinedEntity(std::string_view name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "apos") return '\'';
  if (name == "quot") return '"';
  return 0;
}

constexpr std::string_view kExpansionLimitMessage = "Entity expansion limit exceeded";

}  // namespace

// Text from a reference goes straight into text_, while a declared entity becomes a new input
// frame, so its replacement text is read next as content. A character reference counts as data
// even when it yields a space, so the text no longer passes for mere whitespace.
void XmlParser::ParseContentReference() {
  after_start_tag_ = false;
  if (state_ != State::kInRoot) FailHere("Illegal at document level");
  XmlEntity* entity = nullptr;
  XmlTextPlace place;
  Reference kind = ReadReference(text_, entity, place);
  if (kind == Reference::kText) text_has_data_ = true;
  // An external entity is never read: its reference adds nothing.
  if (kind == Reference::kEntity && !entity->external) EnterEntity(*entity, place);
}

XmlParser::Reference XmlParser::ReadReference(std::string& out, XmlEntity*& entity,
                                              XmlTextPlace& place) {
  // Taken before the '&' is consumed, so errors about the entity point at the start of the
  // reference.
  place = Here();
  Advance();
  if (Peek() == '#') {
    ReadCharacterReference(out);
    return Reference::kText;
  }
  std::string name;
  ReadName(name);
  Expect(';');
  // Checked before the DTD, so a declaration of "lt" or "amp" has no effect on references.
  if (char predefined = PredefinedEntity(name)) {
    out += predefined;
    return Reference::kText;
  }
  entity = dtd_.FindEntity(name, false);
  if (!entity) {
    if (UndeclaredReferencesAllowed()) return Reference::kNone;
    Fail("Reference to undefined entity '" + name + "'", place);
  }
  if (entity->unparsed) Fail("Reference to unparsed entity '" + name + "'", place);
  return Reference::kEntity;
}

// Starts with the cursor on '#'. Only a lower-case 'x' selects hexadecimal.
void XmlParser::ReadCharacterReference(std::string& out) {
  Advance();
  bool hex = Peek() == 'x';
  if (hex) Advance();
  std::uint32_t code = 0;
  bool digits = false;
  for (int digit = DigitValue(Peek(), hex); digit >= 0; digit = DigitValue(Peek(), hex)) {
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    // Checking after each digit also keeps the next step within 32 bits: at most 0x10FFFF * 16 +
    // 15 = 0x10FFFFF.
    if (code > 0x10FFFF) FailHere("Invalid character reference");
    digits = true;
    Advance();
  }
  // Zero is refused whatever the flags, and so is a reference without digits such as "&#;". The
  // flag admits only the other control characters.
  bool special = code < 32 && IsControl(static_cast<int>(code));
  if (!digits || code == 0 || (special && !(flags_ & xrfAllowSpecialCharsInAttributeValue))) {
    FailHere("Invalid character reference");
  }
  Expect(';');
  AppendUtf8(out, code);
}

// With an external subset the missing declaration may stand there, so the reference is skipped
// instead of failing, unless the document calls itself standalone.
bool XmlParser::UndeclaredReferencesAllowed() const {
  return !standalone_ && has_external_subset_;
}

// The value from where its first run of plain bytes stops, at plain.size()
// bytes after its start.
std::string_view XmlParser::ReadAttributeValueFrom(std::string_view plain, char quote,
                                                   bool allow_lt) {
  std::string& out = value_;
  // The view in plain lasts only until the next read, so it is copied first, unless it already
  // lies in value_.
  if (plain.data() != out.data()) out.assign(plain);
  // The value may itself begin inside an entity, so the closing quote is recognised by frame
  // depth, not by being in the document. For a value begun at depth 1, a quote met in an entity's
  // text at depth 2 is plain data.
  const std::size_t own_frames = frames_.size();
  const bool strict = !(flags_ & xrfAllowSpecialCharsInAttributeValue);
  const std::uint8_t stop = AttributeValueStop();
  // The value's start: a value holds no line break that starts a line.
  XmlTextPlace start = Here();
  // Inside an entity Here() gives the place of the outermost reference, which has no offset to
  // take back.
  if (!InEntity()) start.pos -= static_cast<std::int64_t>(plain.size());
  for (;;) {
    const int next = in_->ScanRun([stop](unsigned char b) { return (kScan[b] & stop) != 0; },
                                  [&out](std::string_view run) { out.append(run); });
    // The end of an entity's text only resumes the input around it; the end of the input where the
    // value began means the quote is missing.
    if (next == XmlReaderInput::kEnd) {
      if (frames_.size() == own_frames) Fail("Literal has no closing quote", start);
      LeaveEntity();
      continue;
    }
    const char c = static_cast<char>(next);
    if (c == quote && frames_.size() == own_frames) {
      Advance();
      return out;
    }
    if (c == '&') {
      XmlEntity* entity = nullptr;
      XmlTextPlace place;
      // Referenced characters are appended here and never pass the checks below: "&lt;" is
      // accepted where a bare '<' fails, and "&#10;" stays a line feed instead of becoming a
      // space.
      if (ReadReference(out, entity, place) == Reference::kEntity) {
        if (entity->external) {
          Fail("External entity reference is not allowed in attribute value", place);
        }
        EnterEntity(*entity, place);
      }
      continue;
    }
    if (c == '<' && !allow_lt) FailHere("Character '<' is not allowed in attribute value");
    if (c == 0) FailHere("Invalid #0 character");
    if (strict && static_cast<unsigned char>(c) < 32) {
      AppendStrictAttributeByte(out, c);
      continue;
    }
    // Reached by stop bytes with no special role here, such as a quote from an entity's text or an
    // allowed '<'.
    out += c;
    Advance();
  }
}

// Without the special-characters flag a line break, TAB or LF becomes one
// space; other control bytes are refused.
void XmlParser::AppendStrictAttributeByte(std::string& out, char c) {
  if (IsControl(static_cast<unsigned char>(c))) FailHere("Invalid character");
  Advance();
  // A CR LF pair gives one space, so "a", CR, LF, "b" reads as "a b".
  if (c == '\r' && Peek() == '\n') Advance();
  out += ' ';
}

void XmlParser::EnterEntity(XmlEntity& entity, XmlTextPlace place) {
  // The mark stays set while the entity's frame is on the stack, so indirect cycles are caught
  // too: a refers to b, and b back to a.
  if (entity.in_use) {
    Fail("Entity '" + std::string(entity.parameter ? "%" : "") + entity.name +
             "' recursively references itself",
         place);
  }
  // Entity text is charged here, so a document that crosses the budget on
  // entering an entity is told so as an expansion.
  const std::int64_t units =
      XmlReadCost::kEntityEntryWork +
      XmlReadCost::kEntityByteWork * static_cast<std::int64_t>(entity.replacement.size());
  // The whole replacement is charged on every entry, before any of it is read, so nested entities
  // that multiply their text run out of budget early.
  if (!WithinWorkBudget(units)) Fail(kExpansionLimitMessage, place);
  work_ += units;
  // Only the outermost reference is recorded, as that is the place reported for everything nested
  // in it.
  if (!InEntity()) entity_place_ = place;
  frames_.push_back(std::make_unique<Frame>(entity.replacement));
  frames_.back()->entity = &entity;
  frames_.back()->open_depth = open_.size();
  entity.in_use = true;
  // Frames are held by pointer, so in_ stays valid when the vector grows.
  in_ = &frames_.back()->input;
}

// Inside an entity the cost comes from the expansion, and is told so.
void XmlParser::FailWorkLimit() {
  FailHere(InEntity() ? kExpansionLimitMessage
                      : "Document too costly to read: work limit exceeded");
}

void XmlParser::FailTreeLimit() {
  FailHere(InEntity() ? kExpansionLimitMessage
                      : "Document too costly to read: tree memory limit exceeded");
}

// Needs an entity's frame on top. The mark is cleared before the pop because the frame holds the
// pointer to the entity, and in_ must then be reset as its input is gone. Reading resumes just
// behind the reference's ';'.
void XmlParser::LeaveEntity() {
  frames_.back()->entity->in_use = false;
  frames_.pop_back();
  in_ = &frames_.back()->input;
}

}  // namespace mf
