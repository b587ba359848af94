#include "tests/support/xml_document_text.h"

#include <cstddef>
#include <utility>

#include "xml/xml_output_buffer.h"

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
  return std::move(sink.bytes);
}

}  // namespace mf::testing_files
