// The streaming XML 1.0 reader: builds a document tree from a file or a
// stream, and rejects malformed input with EXMLReadError.
#pragma once

#include <istream>
#include <string>

#include "xml/xml_document.h"
#include "xml/xml_read_cost.h"

namespace mf {

enum TXMLReaderFlag : unsigned {
  xrfAllowLowerThanInAttributeValue = 1u << 0,
  xrfAllowSpecialCharsInAttributeValue = 1u << 1,
  xrfAllowSpecialCharsInComments = 1u << 2,
  xrfPreserveWhiteSpace = 1u << 3,
};
using TXMLReaderFlags = unsigned;  // a set of TXMLReaderFlag

// Reads the named file into document. EFOpenError when it cannot be opened.
void ReadXMLFile(XmlDocument& document, const std::string& file_name, TXMLReaderFlags flags);

// Reads the stream into document; base_uri names it in error messages.
// What the read cost goes to cost, when given, whether it succeeds or fails.
void ReadXMLFile(XmlDocument& document, std::istream& stream, const std::string& base_uri,
                 TXMLReaderFlags flags, XmlReadCost* cost = nullptr);
// The same, named "stream:" in error messages.
void ReadXMLFile(XmlDocument& document, std::istream& stream, TXMLReaderFlags flags);

// "file:" followed by the name, escaped.
std::string FilenameToURI(const std::string& file_name, bool escape = true);

}  // namespace mf
