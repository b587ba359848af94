/*
 * Sets up the parser, reports its errors, reads small tokens and handles the XML declaration.
 * Parse deals with that declaration before the content loop starts, because the encoding it names
 * decides how the remaining bytes are read. The token readers work on the input in_ points at and
 * move its cursor past what they accept. A mismatch throws EXMLReadError, so callers have no
 * result to check.
 */
#include "xml/xml_reader_parser.h"

#include "base/exceptions.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_text_helpers.h"

namespace mf {

using namespace xml_classes;

namespace {

bool IsEncodingNameChar(int c) {
  return text::IsAsciiLetter(c) || text::IsAsciiDigit(c) || c == '.' || c == '_' || c == '-';
}

bool IsLatin1Name(std::string_view name) {
  static constexpr std::string_view kNames[] = {"ISO-8859-1", "ISO_8859-1",  "latin1",
                                                "iso-ir-100", "l1",          "IBM819",
                                                "CP819",      "csISOLatin1", "ISO8859-1"};
  for (std::string_view known : kNames) {
    if (text::EqualsIgnoringAsciiCase(name, known)) return true;
  }
  return false;
}

}  // namespace

XmlParser::XmlParser(XmlDocument& document, XmlByteSource& source, std::string uri,
                     TXMLReaderFlags flags)
    : tree_(xml_tree::Access::TreeOf(document)),
      uri_(std::move(uri)),
      flags_(flags),
      tree_start_(tree_.BytesStored()) {
  // The frame lives on the heap, so in_ stays valid when frames_ grows and moves its pointers.
  frames_.push_back(std::make_unique<Frame>(source));
  in_ = &frames_.back()->input;
}

void XmlParser::Parse() {
  ParseStart();
  ParseContent();
}

XmlReadCost XmlParser::Cost() const {
  XmlReadCost cost;
  cost.bytes_read = BytesRead();
  // work_ leaves out plain reading, which costs one unit per byte: 100 units charged over 4096
  // bytes give 4196.
  cost.work = work_ + cost.bytes_read;
  cost.tree_bytes = TreeBytes();
  return cost;
}

// Inside an entity this is entity_place_, since a line and position within replacement text would
// not be a place in the input that uri_ names.
XmlTextPlace XmlParser::Here() const {
  return InEntity() ? entity_place_ : in_->Place();
}

void XmlParser::Fail(std::string_view description, XmlTextPlace place) {
  std::string text(description);
  // A declaration cut by the end of a parameter entity's text.
  if (in_declaration_ && frames_.size() > subset_frames_ && in_->Peek() == XmlReaderInput::kEnd) {
    text = "Parameter entities must be properly nested";
  }
  std::string message = "In '" + uri_ + "' (line " + std::to_string(place.line) + " pos " +
                        std::to_string(place.pos) + "): " + text;
  throw EXMLReadError(std::move(message), std::move(text), place.line, place.pos);
}

void XmlParser::FailNameStart(int c) {
  if (IsWhitespace(c)) FailHere("Whitespace is not allowed here");
  // The end of the input, -1, is reported as character 0.
  FailHere("Name starts with invalid character " + std::to_string(c < 0 ? 0 : c));
}

void XmlParser::Expect(char c) {
  if (Peek() != static_cast<unsigned char>(c)) FailHere(std::string("Expected \"") + c + "\"");
  Advance();
}

void XmlParser::ExpectKeyword(std::string_view keyword) {
  if (!in_->Consume(keyword)) FailHere("Expected \"" + std::string(keyword) + "\"");
}

void XmlParser::ReadName(std::string& out) {
  int c = Peek();
  if (!IsNameStart(c)) FailNameStart(c);
  out.clear();
  ReadNameChars(out);
}

// Appends, and may add nothing: the caller clears out and, where a valid first character matters,
// checks it as ReadName does. A name split by a refill arrives in several runs.
void XmlParser::ReadNameChars(std::string& out) {
  in_->ScanRun([](unsigned char b) { return !kNameChar[b]; },
               [&out](std::string_view run) { out.append(run); });
}

// Only the quote that opened the literal closes it; the other kind is kept as data. References are
// not expanded, and CR LF becomes one line feed.
void XmlParser::ReadQuotedLiteral(std::string& out) {
  const char quote = ExpectQuote();
  XmlTextPlace start = Here();
  out.clear();
  for (;;) {
    int c = Peek();
    if (c == XmlReaderInput::kEnd) Fail("Literal has no closing quote", start);
    if (c == static_cast<unsigned char>(quote)) break;
    if (c == '\r' || c == '\n') {
      in_->ConsumeLineBreak();
      out += '\n';
      continue;
    }
    out += static_cast<char>(c);
    Advance();
  }
  Advance();
}

void XmlParser::ParseStart() {
  if (in_->StartsWith("\xEF\xBB\xBF")) in_->SkipWithoutPosition(3);
  // "<?xml-stylesheet" and the like are processing instructions.
  if (in_->StartsWith("<?xml") && !IsNameChar(in_->PeekAt(5))) {
    ParseXmlDeclaration();
  }
}

void XmlParser::ParseXmlDeclaration() {
  Advance(5);
  RequireWhitespace();
  ParseVersion();
  bool latin1 = false;
  if (!in_->StartsWith("?>")) {
    RequireWhitespace();
    int c = Peek();
    if (c == 'e') {
      ParseEncoding();
      // value_ still holds the name ParseEncoding has just accepted.
      latin1 = IsLatin1Name(value_);
      if (!in_->StartsWith("?>")) {
        RequireWhitespace();
        if (Peek() == 's') ParseStandalone();
      }
    } else if (c == 's') {
      ParseStandalone();
    }
  }
  SkipWhitespace();
  ExpectKeyword("?>");
  // Only now is the cursor past the declaration, so conversion starts with the first byte after
  // "?>".
  if (latin1) in_->SwitchToLatin1();
}

char XmlParser::ReadDeclarationValueStart(std::string_view keyword) {
  ExpectKeyword(keyword);
  SkipWhitespace();
  Expect('=');
  SkipWhitespace();
  return ExpectQuote();
}

// Stops after three bytes, the length of the longest value accepted, so a missing quote cannot
// make it read on. The closing quote is left for the caller to check.
std::string XmlParser::ReadShortDeclarationValue(char quote) {
  std::string value;
  for (int c = Peek(); value.size() < 3 && c != XmlReaderInput::kEnd && c != quote; c = Peek()) {
    value += static_cast<char>(c);
    Advance();
  }
  return value;
}

void XmlParser::ParseVersion() {
  char quote = ReadDeclarationValueStart("version");
  XmlTextPlace start = Here();
  std::string version = ReadShortDeclarationValue(quote);
  if (version != "1.0" && version != "1.1") Fail("Illegal version number", start);
  // Also rejects longer versions: "1.05" is read as "1.0", and the "5" left over is not the quote.
  Expect(quote);
}

void XmlParser::ParseEncoding() {
  char quote = ReadDeclarationValueStart("encoding");
  XmlTextPlace start = Here();
  value_.clear();
  if (text::IsAsciiLetter(Peek())) {
    // A name longer than 30 characters stops short of its quote and is rejected below as illegal.
    for (int c = Peek(); value_.size() < 30 && IsEncodingNameChar(c); c = Peek()) {
      value_ += static_cast<char>(c);
      Advance();
    }
  }
  if (value_.empty() || Peek() != static_cast<unsigned char>(quote)) {
    Fail("Illegal encoding name", start);
  }
  Advance();
  if (!text::EqualsIgnoringAsciiCase(value_, "UTF-8") && !IsLatin1Name(value_)) {
    Fail("Encoding '" + value_ + "' is not supported", start);
  }
}

void XmlParser::ParseStandalone() {
  char quote = ReadDeclarationValueStart("standalone");
  XmlTextPlace start = Here();
  std::string value = ReadShortDeclarationValue(quote);
  // A longer value such as "yess" is not "yes" either; only the end of the
  // input may stand where its closing quote should.
  const int next = Peek();
  if ((value != "yes" && value != "no") || (next != quote && next != XmlReaderInput::kEnd)) {
    Fail("Only \"yes\" or \"no\" are permitted as values of \"standalone\"", start);
  }
  // A value cut off by the end of the input gets this far and fails here for its missing quote.
  Expect(quote);
  standalone_ = value == "yes";
}

}  // namespace mf
