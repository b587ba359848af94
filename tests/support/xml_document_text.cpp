/*
 * Runs the document writer into an in-memory string, and separately lists an element's attributes
 * straight from the tree's linked records, bypassing the writer.
 */
#include "tests/support/xml_document_text.h"

#include <cstddef>
#include <utility>

#include "xml/xml_output_buffer.h"
#include "xml/xml_tree.h"

namespace mf::testing_files {
namespace {

class StringSink : public ByteSink {
 public:
  void Put(const char* data, std::size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

}  // namespace

std::string XMLDocumentToString(const XmlDocument& document, TXMLWriterFlags flags,
                                XmlContent content) {
  StringSink sink;
  OutputBuffer out(sink);
  WriteXMLDocument(document, flags, out, content);
  // A member of a local is not moved implicitly; without std::move the text would be copied.
  return std::move(sink.bytes);
}

std::string AttributesOf(XmlNode element) {
  std::string seen;
  const xml_tree::Node* node = xml_tree::Access::RecordOf(element);
  for (const xml_tree::Attribute* a = node->first_attribute; a; a = a->next) {
    // Nothing is escaped here: x holding 1, then y holding a;b, gives "x=1;y=a;b;".
    seen += std::string(a->name.View()) + "=" + std::string(a->value.View()) + ";";
  }
  return seen;
}

}  // namespace mf::testing_files
