// TXMLConfig: a path-addressed key/value store held as an XML document and
// written to one file. A path such as "grid/content/cells/cell1/text" names
// nested elements below the root "CONFIG" and, after the last "/", an
// attribute of the innermost one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/dom.h"
#include "xml/xml_path_resolver.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace mf {

class TXMLConfig {
 public:
  TXMLConfig();
  // Flushes a held document. A failed write raises its error unless another
  // exception is already propagating; so hold a store by value, since
  // std::unique_ptr cannot pass an error out of its destructor.
  ~TXMLConfig() noexcept(false);
  TXMLConfig(const TXMLConfig&) = delete;
  TXMLConfig& operator=(const TXMLConfig&) = delete;

  const std::string& Filename() const noexcept { return filename_; }
  // Opens the store on the file: reads it when it exists, then makes sure
  // of the root "CONFIG". A reader error propagates; the store then keeps
  // the name and holds nothing to write.
  void SetFilename(const std::string& file_name);

  void SetValue(std::string_view path, std::string_view value);
  void SetValue(std::string_view path, const char* value) {
    SetValue(path, std::string_view(value));
  }
  void SetValue(std::string_view path, std::int32_t value);
  void SetValue(std::string_view path, bool value);

  std::string GetValue(std::string_view path, std::string_view default_value);
  std::string GetValue(std::string_view path, const char* default_value) {
    return GetValue(path, std::string_view(default_value));
  }
  std::int32_t GetValue(std::string_view path, std::int32_t default_value);
  bool GetValue(std::string_view path, bool default_value);

  // The names of the child elements of the element that path names (all its
  // parts are element names), in document order; none when it is missing.
  // The views live as long as the document.
  std::vector<std::string_view> ChildElementNames(std::string_view path);

  // Writes the document to Filename when it was modified and a name is set.
  // EFCreateError when the file cannot be created, EWriteError when its
  // bytes cannot be written; the store stays modified after either.
  void Flush();

  // Makes sure a document with the root "CONFIG" is held.
  // EDOMHierarchyRequest when the document has a root of another name.
  void CreateConfigNode();

  bool Modified() const noexcept { return modified_; }
  const XmlDocument* Document() const noexcept { return document_.get(); }
  // Documents the store creates hold only elements and attributes; one
  // read from a file may hold any node.
  XmlContent Content() const noexcept { return content_; }

  TXMLReaderFlags ReadFlags =
      xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue;
  TXMLWriterFlags WriteFlags = xwfSpecialCharsInAttributeValue;

 private:
  // The attribute that path names, or none.
  const XmlAttribute* FindValue(std::string_view path);
  // The element that path names, or none; attribute receives the name
  // after the last "/".
  XmlNode* ResolvePath(std::string_view path, bool create, std::string_view& attribute);
  void ReplaceDocument(std::unique_ptr<XmlDocument> document, XmlContent content);

  std::string filename_;
  std::unique_ptr<XmlDocument> document_;
  bool modified_ = false;
  XmlContent content_ = XmlContent::ElementsOnly;
  XmlPathResolver resolver_;
  int uncaught_at_creation_;
};

}  // namespace mf
