// The document type declaration and its internal subset.
#include "base/exceptions.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_reader_parser.h"

namespace mf {

using namespace xml_classes;

namespace {

bool IsPublicIdChar(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c == ' ' || c == '\r' || c == '\n' ||
         std::string_view("-'()+,./:=?;!*#@$_%").find(static_cast<char>(c)) !=
             std::string_view::npos;
}

// NOTATION and parenthesised lists are absent because ParseAttributeType handles them itself.
bool IsTokenizedType(std::string_view type) {
  static constexpr std::string_view kTypes[] = {"CDATA",  "ID",       "IDREF",   "IDREFS",
                                                "ENTITY", "ENTITIES", "NMTOKEN", "NMTOKENS"};
  for (std::string_view known : kTypes) {
    if (type == known) return true;
  }
  return false;
}

}  // namespace

// Reads from the whitespace after the keyword to the closing ">". The node receives just the name;
// entities and attribute defaults found in the internal subset go to dtd_ instead.
void XmlParser::ParseDoctype() {
  doctype_seen_ = true;
  RequireWhitespace();
  ReadName(name_);
  AppendNode(&tree_.DocumentNode(), XmlNodeType::DocumentType, CopyText(name_), {});
  SkipWhitespace();
  // The identifier is parsed for syntax and noted in has_external_subset_; nothing here opens what
  // it names.
  if (ParseExternalId(false)) {
    has_external_subset_ = true;
    SkipWhitespace();
  }
  if (Peek() == '[') {
    Advance();
    ParseInternalSubset();
    SkipWhitespace();
  }
  Expect('>');
}

// Returns false without consuming anything when neither keyword is present, so the caller can try
// another form or raise its own error. With system_literal_optional, a public identifier may stand
// alone, as notations allow.
bool XmlParser::ParseExternalId(bool system_literal_optional) {
  if (in_->StartsWith("SYSTEM")) {
    Advance(6);
    RequireDeclarationWhitespace();
    ReadQuotedLiteral(value_);
    return true;
  }
  if (!in_->StartsWith("PUBLIC")) return false;
  Advance(6);
  RequireDeclarationWhitespace();
  ReadPublicIdLiteral();
  if (system_literal_optional) {
    if (SkipDeclarationWhitespace() && (Peek() == '"' || Peek() == '\'')) ReadQuotedLiteral(value_);
  } else {
    RequireDeclarationWhitespace();
    ReadQuotedLiteral(value_);
  }
  return true;
}

// Checks and skips the literal without storing it.
void XmlParser::ReadPublicIdLiteral() {
  const int quote = static_cast<unsigned char>(ExpectQuote());
  XmlTextPlace start = Here();
  // The closing quote is tested before the character set, so an apostrophe is content inside
  // double quotes but ends a literal opened by one.
  for (int c = Peek(); c != quote; c = Peek()) {
    if (c == XmlReaderInput::kEnd) Fail("Literal has no closing quote", start);
    if (!IsPublicIdChar(c)) FailHere("Illegal Public ID literal");
    if (c == '\r' || c == '\n') {
      in_->ConsumeLineBreak();
    } else {
      Advance();
    }
  }
  Advance();
}

void XmlParser::ParseInternalSubset() {
  // The depth at the start tells the subset's own text from parameter entities entered later,
  // which lie above it.
  subset_frames_ = frames_.size();
  for (;;) {
    SkipWhitespace();
    int c = Peek();
    if (c == XmlReaderInput::kEnd) {
      // At the starting depth, the end of input means that "]" is missing. Deeper down it is just
      // the end of an entity's text, and reading resumes after the reference.
      if (frames_.size() == subset_frames_) FailHere("Expected \"]\"");
      LeaveEntity();
    } else if (c == ']') {
      // A "]" that comes from an entity's text may not close a subset opened outside it.
      if (frames_.size() > subset_frames_) FailHere("Parameter entities must be properly nested");
      Advance();
      return;
    } else if (c == '%') {
      ParseSubsetParameterReference();
    } else if (c == '<') {
      ParseMarkupDeclaration();
    } else {
      FailHere("Illegal character in DTD");
    }
  }
}

void XmlParser::ParseSubsetParameterReference() {
  // Taken before "%" is consumed, so that errors point at the reference and not behind it.
  XmlTextPlace place = Here();
  Advance();
  std::string name;
  ReadName(name);
  Expect(';');
  XmlEntity* entity = dtd_.FindEntity(name, true);
  if (!entity && standalone_) Fail("Reference to undefined entity '%" + name + "'", place);
  // An external or undeclared parameter entity is not read; the
  // declarations after it are kept all the same.
  if (!entity || entity->external) return;
  // The replacement text is not parsed here: ParseInternalSubset goes on reading and meets it as
  // its next input.
  EnterEntity(*entity, place);
}

void XmlParser::ParseMarkupDeclaration() {
  if (in_->StartsWith("<!--")) {
    Advance(4);
    ParseComment(nullptr);
    return;
  }
  if (in_->StartsWith("<?")) {
    // Consumes just "<", unlike the comment case, which skips its whole opening; the "?" is left
    // for ParseProcessingInstruction.
    Advance();
    ParseProcessingInstruction(nullptr);
    return;
  }
  if (in_->StartsWith("<![")) FailHere("Conditional sections are not allowed in internal subset");
  // Turns on RejectParameterReference. Between declarations "%name;" is legal, so the flag is
  // cleared again once the declaration has been read.
  in_declaration_ = true;
  // The keyword tests do not look at what follows. "<!ELEMENTx" gets past this one and fails on
  // the whitespace that ParseElementDeclaration requires first.
  if (in_->StartsWith("<!ELEMENT")) {
    Advance(9);
    ParseElementDeclaration();
  } else if (in_->StartsWith("<!ATTLIST")) {
    Advance(9);
    ParseAttributeListDeclaration();
  } else if (in_->StartsWith("<!ENTITY")) {
    Advance(8);
    ParseEntityDeclaration();
  } else if (in_->StartsWith("<!NOTATION")) {
    Advance(10);
    ParseNotationDeclaration();
  } else {
    FailHere("Illegal markup declaration");
  }
  in_declaration_ = false;
}

bool XmlParser::SkipDeclarationWhitespace() {
  bool skipped = SkipWhitespace();
  RejectParameterReference();
  return skipped;
}

void XmlParser::RequireDeclarationWhitespace() {
  // Checked on both sides of the whitespace: "%name;" directly after a token would otherwise be
  // reported as missing whitespace.
  RejectParameterReference();
  RequireWhitespace();
  RejectParameterReference();
}

// Inside a declaration of the internal subset "%name;" may not stand.
void XmlParser::RejectParameterReference() {
  // The "%" of "<!ENTITY % name" is followed by a space and passes; "%name" is refused.
  if (in_declaration_ && Peek() == '%' && IsNameStart(in_->PeekAt(1))) {
    FailHere("PE reference not allowed here in internal subset");
  }
}

// The content model is checked for syntax and then dropped, since dtd_ keeps no element
// declarations.
void XmlParser::ParseElementDeclaration() {
  RequireDeclarationWhitespace();
  ReadName(name_);
  RequireDeclarationWhitespace();
  ParseContentModel();
  SkipDeclarationWhitespace();
  Expect('>');
}

void XmlParser::ParseContentModel() {
  int c = Peek();
  if (c == '(') {
    Advance();
    SkipDeclarationWhitespace();
    // Both models open with "(", so the choice waits until the parenthesis and any whitespace are
    // behind.
    if (in_->StartsWith("#PCDATA")) {
      ParseMixedModel();
    } else {
      ParseChildrenModel();
    }
    return;
  }
  if (IsNameStart(c)) {
    ReadName(name_);
    // The whole name is read before comparing, so "EMPTYX" is not taken for EMPTY. Any other name
    // falls through to the error.
    if (name_ == "EMPTY" || name_ == "ANY") return;
  }
  FailHere("Invalid content specification");
}

void XmlParser::ParseMixedModel() {
  // Steps over "#PCDATA", which the caller has seen but not consumed.
  Advance(7);
  SkipDeclarationWhitespace();
  if (Peek() == ')') {
    Advance();
    if (Peek() == '*') Advance();
    return;
  }
  for (;;) {
    int c = Peek();
    if (c == ')') {
      Advance();
      // Once names are listed the "*" is mandatory: "(#PCDATA|b)*" passes and "(#PCDATA|b)" fails,
      // while plain "(#PCDATA)" was accepted above.
      if (Peek() != '*') FailHere("Invalid content specification");
      Advance();
      return;
    }
    if (c != '|') FailHere("Invalid content specification");
    Advance();
    SkipDeclarationWhitespace();
    if (!IsNameStart(Peek())) FailHere("Invalid content specification");
    ReadName(name_);
    SkipDeclarationWhitespace();
  }
}

// Nested groups are kept on a stack of their delimiters, not by recursion.
void XmlParser::ParseChildrenModel() {
  // The caller has consumed the first "(", hence one open group; 0 means no delimiter seen yet.
  // For "(a,(b|c)*)" the stack goes from [0] to [','], then [',', 0] and [',', '|'], back to [',']
  // at the inner ")", and is empty at the last one.
  std::vector<char> groups(1, 0);
  for (;;) {
    int c = Peek();
    if (c == '(') {
      Advance();
      groups.push_back(0);
      SkipDeclarationWhitespace();
      continue;
    }
    if (!IsNameStart(c)) FailHere("Invalid content specification");
    ReadName(name_);
    SkipOccurrence();
    for (;;) {
      SkipDeclarationWhitespace();
      c = Peek();
      if (c == ')') {
        Advance();
        groups.pop_back();
        SkipOccurrence();
        if (groups.empty()) return;
        // A closed group counts as a finished item of the group around it, so a delimiter or
        // another ")" must follow, not a name.
        continue;
      }
      if (c != '|' && c != ',') FailHere("Expected pipe or comma delimiter");
      // A group keeps to its first delimiter: "(a,b|c)" fails at "|", while "(a,(b|c))" passes
      // because the inner group has its own entry.
      if (groups.back() != 0 && groups.back() != c) FailHere("Expected pipe or comma delimiter");
      groups.back() = static_cast<char>(c);
      Advance();
      SkipDeclarationWhitespace();
      break;
    }
  }
}

// Called before whitespace is skipped, so the mark must directly follow its name or parenthesis.
void XmlParser::SkipOccurrence() {
  int c = Peek();
  if (c == '?' || c == '*' || c == '+') Advance();
}

void XmlParser::ParseAttributeListDeclaration() {
  RequireDeclarationWhitespace();
  ReadName(name_);
  // A copy is needed, because ParseEnumeration reuses name_ while the list is still being read.
  std::string element = name_;
  for (;;) {
    bool whitespace = SkipDeclarationWhitespace();
    if (Peek() == '>') {
      Advance();
      return;
    }
    // Whitespace is optional before ">" but required before each attribute name, so the test comes
    // after the check for the end.
    if (!whitespace) FailHere("Expected whitespace");
    std::string attribute;
    ReadName(attribute);
    RequireDeclarationWhitespace();
    ParseAttributeType(attribute);
    RequireDeclarationWhitespace();
    XmlAttributeDeclaration declaration;
    ParseAttributeDefault(declaration);
    // The local string ends with this pass of the loop, so the name is copied into the document's
    // texts, which the declaration refers to.
    declaration.name = CopyText(attribute);
    dtd_.AddAttribute(element, declaration);
  }
}

void XmlParser::ParseAttributeType(const std::string& attribute) {
  if (Peek() == '(') {
    ParseEnumeration(false);
    return;
  }
  XmlTextPlace place = Here();
  std::string type;
  ReadNameChars(type);
  if (type == "NOTATION") {
    RequireDeclarationWhitespace();
    if (Peek() != '(') Fail("Illegal attribute type for '" + attribute + "'", place);
    ParseEnumeration(true);
  } else if (!IsTokenizedType(type)) {
    Fail("Illegal attribute type for '" + attribute + "'", place);
  }
}

// With names set, as for NOTATION, each item must begin like a name; otherwise any name character
// may come first, so "(1|2)" is valid. The items are checked but not kept.
void XmlParser::ParseEnumeration(bool names) {
  Advance();
  for (;;) {
    SkipDeclarationWhitespace();
    int c = Peek();
    if (names ? !IsNameStart(c) : !IsNameChar(c)) FailNameStart(c);
    name_.clear();
    ReadNameChars(name_);
    SkipDeclarationWhitespace();
    c = Peek();
    if (c == ')') {
      Advance();
      return;
    }
    if (c != '|') FailHere("Expected pipe or comma delimiter");
    Advance();
  }
}

void XmlParser::ParseAttributeDefault(XmlAttributeDeclaration& declaration) {
  if (Peek() == '#') {
    Advance();
    std::string keyword;
    ReadNameChars(keyword);
    // has_default stays false here, yet the caller still records the attribute, which blocks a
    // later declaration from supplying a default.
    if (keyword == "REQUIRED" || keyword == "IMPLIED") return;
    if (keyword != "FIXED") FailHere("Illegal markup declaration");
    // A FIXED value is then read like an ordinary default; that it was fixed is not remembered.
    RequireDeclarationWhitespace();
  }
  declaration.default_value = CopyText(ReadAttributeValue(false));
  declaration.has_default = true;
}

void XmlParser::ParseEntityDeclaration() {
  RequireDeclarationWhitespace();
  XmlEntity entity;
  if (Peek() == '%') {
    Advance();
    RequireDeclarationWhitespace();
    entity.parameter = true;
  }
  ReadName(entity.name);
  RequireDeclarationWhitespace();
  int c = Peek();
  if (c == '"' || c == '\'') {
    ReadEntityValue(entity.replacement);
  } else if (ParseExternalId(false)) {
    entity.external = true;
    // NDATA is looked for only on general entities. After a parameter entity it is left unread,
    // and the expected ">" fails on it.
    if (SkipDeclarationWhitespace() && !entity.parameter && in_->StartsWith("NDATA")) {
      Advance(5);
      RequireDeclarationWhitespace();
      ReadName(name_);
      entity.unparsed = true;
    }
  } else {
    FailHere("Expected entity value or external ID");
  }
  SkipDeclarationWhitespace();
  Expect('>');
  // Added only after the closing ">", so an incomplete declaration leaves no entity. A repeated
  // name is ignored, which is not an error.
  dtd_.AddEntity(std::move(entity));
}

// The literal's character references are replaced now; references to
// general entities are kept as written and expanded where the entity is used.
void XmlParser::ReadEntityValue(std::string& out) {
  int quote = Peek();
  Advance();
  XmlTextPlace start = Here();
  out.clear();
  for (int c = Peek(); c != quote; c = Peek()) {
    if (c == XmlReaderInput::kEnd) Fail("Literal has no closing quote", start);
    if (c == '%') FailHere("PE reference not allowed here in internal subset");
    if (c == '&') {
      Advance();
      if (Peek() == '#') {
        ReadCharacterReference(out);
        continue;
      }
      std::string name;
      ReadName(name);
      Expect(';');
      // The reference is checked for form and rebuilt unexpanded: the literal "&#65;&b;" is stored
      // as "A&b;". The entity b need not be declared yet.
      out += '&' + name + ';';
    } else if (c == '\r' || c == '\n') {
      in_->ConsumeLineBreak();
      // Line breaks are stored as a single newline, whichever form the input used.
      out += '\n';
    } else {
      if (c == 0) FailHere("Invalid #0 character");
      if (IsControl(c) && !ControlByteAccepted()) FailHere("Invalid character");
      out += static_cast<char>(c);
      Advance();
    }
  }
  Advance();
}

void XmlParser::ParseNotationDeclaration() {
  RequireDeclarationWhitespace();
  ReadName(name_);
  RequireDeclarationWhitespace();
  // Passing true accepts PUBLIC with no system literal. The notation's name is read but not
  // recorded.
  if (!ParseExternalId(true)) FailHere("Expected external or public ID");
  SkipDeclarationWhitespace();
  Expect('>');
}

}  // namespace mf
