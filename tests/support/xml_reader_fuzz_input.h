// One fuzz input for the XML reader: the low four bits of the first byte
// pick the reader flags, the rest is the document. With bit 4 set the
// document is also written to a file and read through the file source, as
// the grid load reads it: both readings must end alike, with the same tree
// or the same message. Shared by the fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/exceptions.h"
#include "tests/support/xml_document_text.h"
#include "xml/xml_document.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace mf {

// The written tree, or the reader's message.
template <typename Read>
std::string ReadingOutcome(Read read) {
  XmlDocument document;
  try {
    read(document);
  } catch (const EXMLReadError& e) {
    return "error: " + e.Message();
  }
  return testing_files::XMLDocumentToString(document, xwfSpecialCharsInAttributeValue);
}

// "" when the input is fine, else what went wrong.
inline std::string CheckReaderFuzzInput(const std::uint8_t* data, std::size_t size,
                                        const std::string& scratch_file) {
  if (size == 0) return "";
  const TXMLReaderFlags flags = data[0] & 0x0F;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string uri = FilenameToURI(scratch_file);
  const std::string from_stream = ReadingOutcome([&](XmlDocument& document) {
    std::istringstream stream(bytes);
    ReadXMLFile(document, stream, uri, flags);
  });
  if (!(data[0] & 0x10)) return "";
  {
    std::ofstream out(scratch_file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const std::string from_file =
      ReadingOutcome([&](XmlDocument& document) { ReadXMLFile(document, scratch_file, flags); });
  if (from_file != from_stream) {
    return "the file source gives \"" + from_file.substr(0, 200) + "\", a stream \"" +
           from_stream.substr(0, 200) + "\"";
  }
  return "";
}

}  // namespace mf
