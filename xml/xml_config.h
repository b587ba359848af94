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

#include "xml/xml_document.h"
#include "xml/xml_path_resolver.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace mf {

class TXMLConfig {
 public:
  TXMLConfig() = default;
  // Flushes a held document once more; a failure then stays silent, so a
  // caller that must know of it calls Flush itself first.
  ~TXMLConfig();
  TXMLConfig(const TXMLConfig&) = delete;
  TXMLConfig& operator=(const TXMLConfig&) = delete;

  const std::string& Filename() const noexcept { return filename_; }
  // Opens the store on the file: reads it when it exists, then makes sure
  // of the root "CONFIG". A reader error propagates; the store then keeps
  // the name and holds nothing to write.
  void SetFilename(const std::string& file_name);
  // Opens the store on the file with a new document holding only the root
  // "CONFIG": an existing file is never read, and Flush replaces it whole.
  void OpenNew(const std::string& file_name);

  void SetValue(std::string_view path, std::string_view value);
  void SetValue(std::string_view path, const char* value) {
    SetValue(path, std::string_view(value));
  }
  void SetValue(std::string_view path, std::int32_t value);
  void SetValue(std::string_view path, bool value);

  std::string GetValue(std::string_view path, std::string_view default_value) const;
  std::string GetValue(std::string_view path, const char* default_value) const {
    return GetValue(path, std::string_view(default_value));
  }
  std::int32_t GetValue(std::string_view path, std::int32_t default_value) const;
  bool GetValue(std::string_view path, bool default_value) const;

  // The names of the child elements of the element that path names (all its
  // parts are element names), in document order; none when it is missing.
  // The views live as long as the document.
  std::vector<std::string_view> ChildElementNames(std::string_view path) const;

  // Writes the document to Filename when it was modified and a name is set:
  // a complete new file replaces the old one in one step, which is left as
  // it was on any failure. EFCreateError when the file cannot be created or
  // put in place, EWriteError when its bytes cannot be written; the store
  // stays modified after either.
  void Flush();

  // Forgets the unwritten changes: neither Flush nor freeing the store
  // writes them.
  void DiscardChanges() noexcept { modified_ = false; }

  // Makes sure a document with the root "CONFIG" is held.
  // EDOMHierarchyRequest when the document has a root of another name.
  void CreateConfigNode();

  bool Modified() const noexcept { return modified_; }
  const XmlDocument* Document() const noexcept { return document_.get(); }

  TXMLReaderFlags ReadFlags =
      xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue;
  TXMLWriterFlags WriteFlags = xwfSpecialCharsInAttributeValue;

 private:
  // The attribute that path names, or none.
  XmlAttribute FindValue(std::string_view path) const;
  // The element that path names, or none; attribute receives the name
  // after the last "/". Creates what is missing only with create.
  XmlNode ResolvePath(std::string_view path, bool create, std::string_view& attribute) const;
  void ReplaceDocument(std::unique_ptr<XmlDocument> document, XmlContent content);

  std::string filename_;
  std::unique_ptr<XmlDocument> document_;
  bool modified_ = false;
  // Documents the store creates hold only elements and attributes; one
  // read from a file may hold any node.
  XmlContent content_ = XmlContent::ElementsOnly;
  mutable XmlPathResolver resolver_;  // a lookup cache
};

}  // namespace mf
