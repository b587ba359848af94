// The content loop: text, tags, comments, processing instructions, CDATA.
#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_reader_parser.h"

namespace mf {

using namespace xml_classes;

namespace {

bool IsXmlInAnyCase(std::string_view name) {
  return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
         (name[2] | 0x20) == 'l';
}

}  // namespace

void XmlParser::ParseContent() {
  for (;;) {
    int c = Peek();
    if (c == XmlReaderInput::kEnd) {
      if (!InEntity()) break;
      if (open_.size() != frames_.back()->open_depth) {
        FailHere("End-tag is missing for '" + std::string(open_.back()->name) + "'");
      }
      LeaveEntity();
    } else if (c == '<') {
      ParseMarkup();
    } else if (c == '&') {
      ParseContentReference();
    } else {
      ParseText();
    }
  }
  EndOfInput();
}

void XmlParser::EndOfInput() {
  FlushText();
  if (!open_.empty()) {
    FailHere("End-tag is missing for '" + std::string(open_.back()->name) + "'");
  }
  if (state_ == State::kProlog) FailHere("Root element is missing");
}

void XmlParser::ParseText() {
  // Only a text outside the root is reported at its start.
  if (state_ != State::kInRoot && !text_has_data_) text_place_ = Here();
  if (!text_has_data_ && !(flags_ & xrfPreserveWhiteSpace) && DropWhitespaceBeforeTag()) return;
  // Outside the root element text is only scanned: it is an error if it holds
  // data, reported at its start, so none of its bytes is kept.
  const bool keep = state_ == State::kInRoot;
  const auto take = [this, keep](std::string_view run) {
    if (keep) text_.append(run);
    if (!text_has_data_) {
      text_has_data_ =
          std::any_of(run.begin(), run.end(), [](char b) { return !IsWhitespaceByte(b); });
    }
  };
  for (;;) {
    const int c = in_->ScanRun([](unsigned char b) { return (kScan[b] & kTextStop) != 0; }, take);
    switch (c) {
      case XmlReaderInput::kEnd:
      case '<':
      case '&':
        return;
      case '\r':
      case '\n':
        in_->ConsumeLineBreak();
        if (keep) text_ += '\n';
        break;
      case ']':
        if (in_->StartsWith("]]>")) FailHere("Literal ']]>' is not allowed in text");
        if (keep) text_ += ']';
        text_has_data_ = true;
        Advance();
        break;
      case 0:
        FailHere("Invalid #0 character");
      default:  // a control byte
        if (!ControlByteAccepted()) FailHere("Invalid character");
        if (keep) text_ += static_cast<char>(c);
        text_has_data_ = true;
        Advance();
        break;
    }
  }
}

// Whitespace that may start a text: dropped after a start tag, and where a
// tag or the end of the document follows it; otherwise it begins the text.
// It is held as runs while undecided, so that whitespace between tags costs
// no memory per byte; outside the root it is not kept at all.
bool XmlParser::DropWhitespaceBeforeTag() {
  const bool after_start_tag = std::exchange(after_start_tag_, false);
  const bool hold = state_ == State::kInRoot && !after_start_tag;
  XmlWhitespaceRuns& runs = leading_whitespace_;
  ScanWhitespace([&runs, hold](char byte, std::size_t count) {
    if (hold) runs.Add(byte, count);
  });
  const int c = Peek();
  if (after_start_tag || c == '<' || (c == XmlReaderInput::kEnd && !InEntity())) {
    runs.Clear();
    return true;
  }
  // At the end of an entity's text more text may follow the reference: the
  // whitespace goes into text_, and FlushText drops it if no data follows.
  runs.MoveTo(text_);
  return false;
}

// Drops a text of whitespace alone: only one that ends an entity's text gets
// here, all others are dropped as they are read (DropWhitespaceBeforeTag).
void XmlParser::FlushText() {
  if (text_.empty() && !text_has_data_) return;
  if (state_ != State::kInRoot) {
    if (text_has_data_) Fail("Illegal at document level", text_place_);
  } else if (text_has_data_ || (flags_ & xrfPreserveWhiteSpace)) {
    AppendNode(CurrentParent(), XmlNodeType::Text, {}, CopyText(text_));
  }
  text_.clear();
  text_has_data_ = false;
}

void XmlParser::AppendNode(Node* parent, XmlNodeType type, const Text& name, const Text& value) {
  Node* node = NewNode(type);
  node->name = name;
  node->value = value;
  xml_tree::Tree::AppendChild(*parent, node);
}

void XmlParser::ParseMarkup() {
  after_start_tag_ = false;
  Advance();
  int c = Peek();
  if (IsNameStart(c)) {
    FlushText();
    ParseStartTag();
  } else if (c == '/') {
    FlushText();
    ParseEndTag();
  } else if (c == '!') {
    FlushText();
    ParseBang();
  } else if (c == '?') {
    FlushText();
    ParseProcessingInstruction(CurrentParent());
  } else {
    FailNameStart(c);
  }
}

void XmlParser::ParseStartTag() {
  if (state_ == State::kEpilog) FailHere("Only one top-level element allowed");
  Node* element = NewNode(XmlNodeType::Element);
  element->name = CopyText(ReadNameView());
  xml_tree::Tree::AppendChild(*CurrentParent(), element);
  state_ = State::kInRoot;
  attribute_names_.Clear();
  Attribute** tail = &element->first_attribute;
  for (;;) {
    int c = Peek();
    if (c == '>') {
      Advance();
      open_.push_back(element);
      after_start_tag_ = true;
      break;
    }
    if (c == '/') {
      Advance();
      Expect('>');
      if (open_.empty()) state_ = State::kEpilog;
      break;
    }
    RequireWhitespace();
    c = Peek();
    if (c != '>' && c != '/') tail = ParseAttribute(*element, tail);
  }
  if (dtd_.HasAttributeDefaults()) AddAttributeDefaults(*element, tail);
}

void XmlParser::FailDuplicateAttribute(std::size_t name_size) {
  // A name holds no line break: it starts name_size bytes back.
  XmlTextPlace name_place = Here();
  if (!InEntity()) name_place.pos -= static_cast<std::int64_t>(name_size);
  Fail("Duplicate attribute", name_place);
}

XmlParser::Attribute** XmlParser::ParseAttribute(Node& element, Attribute** tail) {
  if (!IsNameStart(Peek())) FailNameStart(Peek());
  Text name = InternAttributeName(element, ReadNameView());
  SkipWhitespace();
  if (Peek() != '=') FailHere("Expected \"=\"");
  Advance();
  SkipWhitespace();
  const Text value = CopyText(ReadAttributeValue(flags_ & xrfAllowLowerThanInAttributeValue));
  return LinkAttribute(tail, NewAttribute(name, value));
}

void XmlParser::AddAttributeDefaults(Node& element, Attribute** tail) {
  const std::vector<XmlAttributeDeclaration>* defaults = dtd_.AttributeDefaults(element.name);
  if (!defaults) return;
  // Declarations name distinct attributes: only the tag's own may clash.
  const bool has_own = element.first_attribute != nullptr;
  for (const XmlAttributeDeclaration& declaration : *defaults) {
    ChargeWork(XmlReadCost::kDeclarationWork);
    if (!(has_own && attribute_names_.Contains(element, declaration.name))) {
      // The default's texts are shared by every attribute made from it.
      tail = LinkAttribute(tail, NewAttribute(declaration.name, declaration.default_value));
    }
  }
}

void XmlParser::ParseEndTag() {
  XmlTextPlace slash = Here();
  Advance();
  if (open_.empty()) Fail("End-tag is not allowed here", slash);
  XmlTextPlace name_place = Here();
  name_.clear();
  ReadNameChars(name_);
  Node* element = open_.back();
  if (name_ != element->name || open_.size() <= frames_.back()->open_depth) {
    Fail("Unmatching element end tag (expected \"</" + std::string(element->name) + ">\")",
         name_place);
  }
  SkipWhitespace();
  Expect('>');
  open_.pop_back();
  if (open_.empty()) state_ = State::kEpilog;
}

void XmlParser::ParseBang() {
  Advance();
  int c = Peek();
  if (c == '-') {
    ExpectKeyword("--");
    ParseComment(CurrentParent());
  } else if (c == '[') {
    ExpectKeyword("[CDATA[");
    ParseCData();
  } else {
    if (state_ != State::kProlog || doctype_seen_) {
      FailHere("Markup declaration is not allowed here");
    }
    ExpectKeyword("DOCTYPE");
    ParseDoctype();
  }
}

void XmlParser::ParseComment(Node* parent) {
  bool controls = flags_ & xrfAllowSpecialCharsInComments;
  ReadMarkupUntil("--", value_, controls, "Unterminated comment", Here());
  Expect('>');
  if (parent) AppendNode(parent, XmlNodeType::Comment, {}, CopyText(value_));
}

void XmlParser::ParseCData() {
  if (state_ != State::kInRoot) FailHere("Illegal at document level");
  ReadMarkupUntil("]]>", value_, false, "Unterminated CDATA section", Here());
  AppendNode(CurrentParent(), XmlNodeType::CData, {}, CopyText(value_));
}

void XmlParser::ParseProcessingInstruction(Node* parent) {
  Advance();
  XmlTextPlace name_place = Here();
  ReadName(name_);
  if (IsXmlInAnyCase(name_)) {
    Fail(name_ == "xml" ? "XML declaration is not allowed here"
                        : "'xml' is a reserved word; it must be lowercase",
         name_place);
  }
  Text target = parent ? CopyText(name_) : Text();
  value_.clear();
  if (!in_->Consume("?>")) {
    RequireWhitespace();
    ReadMarkupUntil("?>", value_, false, "Unterminated processing instruction", Here());
  }
  if (parent) {
    AppendNode(parent, XmlNodeType::ProcessingInstruction, target, CopyText(value_));
  }
}

void XmlParser::ReadMarkupUntil(std::string_view terminator, std::string& out, bool allow_controls,
                                std::string_view unterminated, XmlTextPlace start) {
  out.clear();
  for (;;) {
    const int next = in_->ScanRun([](unsigned char b) { return (kScan[b] & kMarkupStop) != 0; },
                                  [&out](std::string_view run) { out.append(run); });
    if (next == XmlReaderInput::kEnd) Fail(unterminated, start);
    const char c = static_cast<char>(next);
    if (c == terminator[0] && in_->Consume(terminator)) return;
    if (c == '\r' || c == '\n') {
      in_->ConsumeLineBreak();
      out += '\n';
      continue;
    }
    if (c == 0) FailHere("Invalid #0 character");
    if (IsControl(static_cast<unsigned char>(c)) && !allow_controls && !ControlByteAccepted()) {
      FailHere("Invalid character");
    }
    out += c;
    Advance();
  }
}

}  // namespace mf
