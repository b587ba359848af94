/*
 * Keeps settings as attributes of an XML tree, addressed by slash-separated paths. Setters and
 * getters split a path into an element part, which the resolver looks up or creates, and an
 * attribute name. The typed overloads convert to and from text around the same lookup. Changes
 * stay in memory, marked by modified_, until Flush writes the tree to filename_. The resolver
 * works on the current document, so each replacement of the document also resets it.
 */
#include "xml/xml_config.h"

#include <optional>

#include "base/platform/file_system.h"
#include "xml/xml_file_output.h"
#include "xml/xml_value_text.h"

namespace mf {

TXMLConfig::~TXMLConfig() {
  // An exception leaving a destructor would end the program.
  try {
    Flush();
  } catch (...) {  // the caller's own Flush reported it
  }
}

void TXMLConfig::SetFilename(const std::string& file_name) {
  if (file_name == filename_) return;
  filename_ = file_name;
  if (platform::FileExists(file_name)) {
    // The old tree and the modified mark go before the read, so if reading throws, the
    // destructor's Flush finds nothing to write and leaves the file as it was. When no such file
    // exists, the current tree and its mark are kept under the new name.
    ReplaceDocument(nullptr, XmlContent::ElementsOnly);
    modified_ = false;
    auto document = std::make_unique<XmlDocument>();
    ReadXMLFile(*document, file_name, ReadFlags);
    ReplaceDocument(std::move(document), XmlContent::Any);
  }
  CreateConfigNode();
}

void TXMLConfig::OpenNew(const std::string& file_name) {
  filename_ = file_name;
  modified_ = false;
  ReplaceDocument(nullptr, XmlContent::ElementsOnly);
  CreateConfigNode();
}

void TXMLConfig::CreateConfigNode() {
  if (!document_) ReplaceDocument(std::make_unique<XmlDocument>(), XmlContent::ElementsOnly);
  constexpr std::string_view kRoot = XmlPathResolver::kRootName;
  if (document_->Root().FindChildElement(kRoot)) return;
  document_->AppendChild(document_->Root(), document_->CreateElement(kRoot));
  // The earlier reset saw a document without this root element, so the resolver is reset again.
  resolver_.Reset(document_.get());
}

void TXMLConfig::ReplaceDocument(std::unique_ptr<XmlDocument> document, XmlContent content) {
  document_ = std::move(document);
  content_ = content;
  resolver_.Reset(document_.get());
}

XmlNode TXMLConfig::ResolvePath(std::string_view path, bool create,
                                std::string_view& attribute) const {
  const std::size_t slash = path.rfind('/');
  const bool at_root = slash == std::string_view::npos;
  // "grid/content/cells/cell3/row" gives the attribute "row" and the element path
  // "grid/content/cells/cell3". A path without a slash names an attribute of the root element;
  // "grid/" has no attribute name and resolves to none.
  attribute = at_root ? path : path.substr(slash + 1);
  if (attribute.empty()) return XmlNode();
  if (slash == 0) return XmlNode();  // an empty element part
  return resolver_.Resolve(at_root ? std::string_view() : path.substr(0, slash), create);
}

void TXMLConfig::SetValue(std::string_view path, std::string_view value) {
  if (!document_ && !path.empty() && path.back() != '/') CreateConfigNode();
  std::string_view attribute;
  const XmlNode element = ResolvePath(path, true, attribute);
  if (element && document_->SetAttribute(element, attribute, value)) modified_ = true;
}

void TXMLConfig::SetValue(std::string_view path, std::int32_t value) {
  IntegerTextBuffer buffer;
  SetValue(path, FormatInteger(value, buffer));
}

void TXMLConfig::SetValue(std::string_view path, bool value) {
  // The explicit string_view picks the text overload; a plain const char* would convert to bool
  // first and call this function again.
  SetValue(path, std::string_view(BooleanToText(value)));
}

XmlAttribute TXMLConfig::FindValue(std::string_view path) const {
  std::string_view attribute;
  const XmlNode element = ResolvePath(path, false, attribute);
  return element ? element.FindAttribute(attribute) : XmlAttribute();
}

std::string TXMLConfig::GetValue(std::string_view path, std::string_view default_value) const {
  const XmlAttribute found = FindValue(path);
  // An attribute that is present but empty gives an empty string, not the default.
  return std::string(found ? found.Value() : default_value);
}

std::int32_t TXMLConfig::GetValue(std::string_view path, std::int32_t default_value) const {
  const XmlAttribute found = FindValue(path);
  if (!found) return default_value;
  // Text that does not parse counts as missing: a malformed "grid/version" read with default -1
  // gives -1.
  return ParseIntegerText(found.Value()).value_or(default_value);
}

bool TXMLConfig::GetValue(std::string_view path, bool default_value) const {
  const XmlAttribute found = FindValue(path);
  if (!found) return default_value;
  return ParseBooleanText(found.Value()).value_or(default_value);
}

std::vector<std::string_view> TXMLConfig::ChildElementNames(std::string_view path) const {
  std::vector<std::string_view> names;
  // An empty path gives an empty list, not the root's children. Names come in document order with
  // repeats kept, as views rather than copies.
  const XmlNode element = path.empty() ? XmlNode() : resolver_.Resolve(path, false);
  if (!element) return names;
  for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == XmlNodeType::Element) names.push_back(child.Name());
  }
  return names;
}

void TXMLConfig::Flush() {
  if (!modified_ || filename_.empty() || !document_) return;
  WriteXMLFile(*document_, filename_, WriteFlags, content_);
  // Cleared only once the write has returned, so after a failure a further Flush, or the
  // destructor, tries again.
  modified_ = false;
}

}  // namespace mf
