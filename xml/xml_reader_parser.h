// The XML reader proper: one instance reads one document. It streams its
// input, keeps the open elements on an explicit stack (never recursing on
// the input's nesting) and throws EXMLReadError at the first fatal error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_attribute_names.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_dtd_model.h"
#include "xml/xml_read_cost.h"
#include "xml/xml_reader.h"
#include "xml/xml_reader_input.h"
#include "xml/xml_tree.h"
#include "xml/xml_whitespace_runs.h"

namespace mf {

class XmlByteSource;

class XmlParser {
 public:
  XmlParser(XmlDocument& document, XmlByteSource& source, std::string uri, TXMLReaderFlags flags);
  void Parse();
  // What the read has cost so far.
  XmlReadCost Cost() const;

 private:
  using Node = xml_tree::Node;
  using Attribute = xml_tree::Attribute;
  using Text = xml_tree::Text;

  enum class State { kProlog, kInRoot, kEpilog };
  enum class Reference { kNone, kText, kEntity };

  struct Frame {
    explicit Frame(XmlByteSource& source) : input(source) {}
    explicit Frame(std::string_view text) : input(text) {}
    XmlReaderInput input;
    XmlEntity* entity = nullptr;
    std::size_t open_depth = 0;  // open elements when the entity began
  };

  // Errors and places.
  [[noreturn]] void Fail(std::string_view description, XmlTextPlace place);
  [[noreturn]] void FailHere(std::string_view description) { Fail(description, Here()); }
  [[noreturn]] void FailNameStart(int c);
  // The place of the next byte; inside an entity, the outermost reference.
  XmlTextPlace Here() const;
  bool InEntity() const { return frames_.size() > 1; }
  // A control byte is refused where the document holds it; in an entity's
  // replacement text it stands for an accepted character reference.
  bool ControlByteAccepted() const { return InEntity(); }

  // Lexical helpers on the current input.
  int Peek() { return in_->Peek(); }
  void Advance(std::size_t count = 1) { in_->Advance(count); }
  // True when whitespace was skipped.
  bool SkipWhitespace() {
    if (!xml_classes::IsWhitespace(Peek())) return false;
    ScanWhitespace([](char, std::size_t) {});
    return true;
  }
  // The one scanner of whitespace: hands take(byte, count) each run of one
  // byte, a line break as one LF, up to any other byte.
  template <typename Take>
  void ScanWhitespace(Take take) {
    for (;;) {
      const int c = Peek();
      if (c == ' ' || c == '\t') {
        const auto byte = static_cast<unsigned char>(c);
        in_->ScanRun([byte](unsigned char b) { return b != byte; },
                     [&take, byte](std::string_view run) { take(byte, run.size()); });
      } else if (c == '\n' || c == '\r') {
        in_->ConsumeLineBreak();
        take('\n', 1);
      } else {
        return;
      }
    }
  }
  void RequireWhitespace() {
    if (!SkipWhitespace()) FailHere("Expected whitespace");
  }
  void Expect(char c);
  // Reads the opening quote of a literal and returns it.
  char ExpectQuote() {
    const int quote = Peek();
    if (quote != '"' && quote != '\'') FailHere("Expected single or double quote");
    Advance();
    return static_cast<char>(quote);
  }
  void ExpectKeyword(std::string_view keyword);
  void ReadName(std::string& out);  // fails unless a name starts here
  void ReadNameChars(std::string& out);
  // The name at the cursor, valid until the input is next read.
  std::string_view ReadNameView() {
    return in_->ScanView([](unsigned char b) { return !xml_classes::kNameChar[b]; }, name_);
  }
  void ReadQuotedLiteral(std::string& out);

  // Start of the input and the XML declaration.
  void ParseStart();
  void ParseXmlDeclaration();
  void ParseVersion();
  void ParseEncoding();
  void ParseStandalone();
  // Reads keyword, "=" and the opening quote; returns the quote.
  char ReadDeclarationValueStart(std::string_view keyword);
  // Up to three characters before the closing quote.
  std::string ReadShortDeclarationValue(char quote);

  // Content.
  void ParseContent();
  void EndOfInput();
  void ParseText();
  // Skips the whitespace that starts a text; true when it is dropped, false
  // when it was put into text_ as the text's start.
  bool DropWhitespaceBeforeTag();
  void FlushText();
  void ParseMarkup();
  void ParseStartTag();
  // Reads one attribute, links it at tail and returns its own next link.
  Attribute** ParseAttribute(Node& element, Attribute** tail);
  // The interned name; fails for a name the element already has. The
  // cursor is just behind the name.
  Text InternAttributeName(const Node& element, std::string_view name_bytes) {
    const Text name = CopyText(name_bytes);
    if (attribute_names_.Contains(element, name)) FailDuplicateAttribute(name.size());
    return name;
  }
  // Links a new attribute at tail and returns its own next link.
  Attribute** LinkAttribute(Attribute** tail, Attribute* attribute) {
    *tail = attribute;
    attribute_names_.Added(*attribute);
    return &attribute->next;
  }
  [[noreturn, gnu::cold]] void FailDuplicateAttribute(std::size_t name_size);
  void AddAttributeDefaults(Node& element, Attribute** tail);
  void ParseEndTag();
  void ParseBang();
  void ParseComment(Node* parent);
  void ParseCData();
  void ParseProcessingInstruction(Node* parent);
  void ReadMarkupUntil(std::string_view terminator, std::string& out, bool allow_controls,
                       std::string_view unterminated, XmlTextPlace start);
  Node* CurrentParent() { return open_.empty() ? &tree_.DocumentNode() : open_.back(); }
  // Every node, attribute and owned text of the tree is made here, within
  // the budgets.
  Node* NewNode(XmlNodeType type) {
    ChargeRecord(sizeof(Node));
    return tree_.NewNode(type);
  }
  Attribute* NewAttribute(const Text& name, const Text& value) {
    ChargeRecord(sizeof(Attribute));
    return tree_.NewAttribute(name, value);
  }
  Text CopyText(std::string_view bytes) {
    if (bytes.size() > Text::kInlineSize) ChargeTree(bytes.size());
    return tree_.CopyText(bytes);
  }
  void ChargeRecord(std::size_t size) {
    ChargeWork(XmlReadCost::kRecordWork);
    ChargeTree(size);
  }
  // The work budget: a document past it is too costly to read. The units
  // are charged only within the budget, so the count never passes it.
  void ChargeWork(std::int64_t units) {
    if (!WithinWorkBudget(units)) FailWorkLimit();
    work_ += units;
  }
  bool WithinWorkBudget(std::int64_t units) const {
    return work_ + units + BytesRead() <= XmlReadCost::WorkLimit(BytesRead());
  }
  // The tree's memory budget, checked before the bytes are stored.
  void ChargeTree(std::size_t size) {
    if (TreeBytes() + static_cast<std::int64_t>(size) > XmlReadCost::TreeLimit(BytesRead())) {
      FailTreeLimit();
    }
  }
  std::int64_t TreeBytes() const {
    return static_cast<std::int64_t>(tree_.BytesStored() - tree_start_);
  }
  [[noreturn, gnu::cold]] void FailWorkLimit();
  [[noreturn, gnu::cold]] void FailTreeLimit();
  std::int64_t BytesRead() const { return frames_.front()->input.BytesRead(); }
  void AppendNode(Node* parent, XmlNodeType type, const Text& name, const Text& value);

  // References and attribute values.
  void ParseContentReference();
  Reference ReadReference(std::string& out, XmlEntity*& entity, XmlTextPlace& place);
  void ReadCharacterReference(std::string& out);
  // The value, valid until the input is next read. Most values are one run
  // of plain bytes, read where they lie.
  std::string_view ReadAttributeValue(bool allow_lt) {
    const char quote = ExpectQuote();
    const std::uint8_t stop = AttributeValueStop();
    const std::string_view plain = in_->ScanView(
        [stop](unsigned char b) { return (xml_classes::kScan[b] & stop) != 0; }, value_);
    if (Peek() != static_cast<unsigned char>(quote)) {
      return ReadAttributeValueFrom(plain, quote, allow_lt);
    }
    Advance();
    return plain;
  }
  std::string_view ReadAttributeValueFrom(std::string_view plain, char quote, bool allow_lt);
  std::uint8_t AttributeValueStop() const {
    return (flags_ & xrfAllowSpecialCharsInAttributeValue) ? xml_classes::kAttrStop
                                                           : xml_classes::kAttrStopStrict;
  }
  void AppendStrictAttributeByte(std::string& out, char c);
  void EnterEntity(XmlEntity& entity, XmlTextPlace place);
  void LeaveEntity();
  bool UndeclaredReferencesAllowed() const;

  // Document type declaration.
  void ParseDoctype();
  bool ParseExternalId(bool system_literal_optional);
  void ReadPublicIdLiteral();
  void ParseInternalSubset();
  void ParseSubsetParameterReference();
  void ParseMarkupDeclaration();
  void ParseElementDeclaration();
  void ParseContentModel();
  void ParseMixedModel();
  void ParseChildrenModel();
  void SkipOccurrence();
  void ParseAttributeListDeclaration();
  void ParseAttributeType(const std::string& attribute);
  void ParseAttributeDefault(XmlAttributeDeclaration& declaration);
  void ParseEnumeration(bool names);
  void ParseEntityDeclaration();
  void ReadEntityValue(std::string& out);
  void ParseNotationDeclaration();
  bool SkipDeclarationWhitespace();
  void RequireDeclarationWhitespace();
  void RejectParameterReference();

  xml_tree::Tree& tree_;
  std::string uri_;
  TXMLReaderFlags flags_;
  std::vector<std::unique_ptr<Frame>> frames_;
  XmlReaderInput* in_;
  XmlTextPlace entity_place_;
  std::size_t tree_start_;  // bytes the tree held before the read
  std::int64_t work_ = 0;   // units charged beyond the file's bytes

  State state_ = State::kProlog;
  std::vector<Node*> open_;
  XmlAttributeNames attribute_names_;  // of the start tag being read
  std::string name_;
  std::string value_;
  std::string text_;
  XmlWhitespaceRuns leading_whitespace_;
  XmlTextPlace text_place_;
  bool text_has_data_ = false;    // holds a byte other than whitespace, or a reference
  bool after_start_tag_ = false;  // nothing read yet since a start tag's '>'

  // Document type declaration.
  XmlDtdModel dtd_;
  bool doctype_seen_ = false;
  bool has_external_subset_ = false;
  bool standalone_ = false;
  bool in_declaration_ = false;
  std::size_t subset_frames_ = 1;
};

}  // namespace mf
