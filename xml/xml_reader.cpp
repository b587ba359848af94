/*
 * Joins a byte source to an XmlParser and runs it. Both live only for the call, while the tree is
 * built in the caller's document.
 */
#include "xml/xml_reader.h"

#include "xml/xml_reader_parser.h"
#include "xml/xml_reader_source.h"

namespace mf {

void ReadXMLFile(XmlDocument& document, const std::string& file_name, TXMLReaderFlags flags) {
  XmlFileSource source(file_name);
  XmlParser(document, source, FilenameToURI(file_name), flags).Parse();
}

void ReadXMLFile(XmlDocument& document, std::istream& stream, const std::string& base_uri,
                 TXMLReaderFlags flags, XmlReadCost* cost) {
  XmlStreamSource source(stream);
  XmlParser parser(document, source, base_uri, flags);
  try {
    parser.Parse();
  } catch (...) {
    // The parser is gone once the exception leaves this function, so its cost is copied out first.
    if (cost) *cost = parser.Cost();
    throw;
  }
  if (cost) *cost = parser.Cost();
}

void ReadXMLFile(XmlDocument& document, std::istream& stream, TXMLReaderFlags flags) {
  ReadXMLFile(document, stream, "stream:", flags);
}

}  // namespace mf
