// The XML writer: a document tree as bytes, elements indented by two spaces
// per level, CR LF line breaks, attributes in creation order.
#pragma once

#include <string>

#include "xml/xml_document.h"
#include "xml/xml_output_buffer.h"

namespace mf {

enum TXMLWriterFlag : unsigned {
  // Control bytes in attribute values are written raw instead of as
  // character references.
  xwfSpecialCharsInAttributeValue = 1u << 0,
};
using TXMLWriterFlags = unsigned;  // a set of TXMLWriterFlag

// What a document may hold. Inside an element that holds text or CDATA,
// children are written inline; a document known to hold only elements and
// attributes is written without looking for such elements.
enum class XmlContent { Any, ElementsOnly };

// Writes the document through the buffer and finishes it.
void WriteXMLDocument(const XmlDocument& document, TXMLWriterFlags flags, OutputBuffer& out,
                      XmlContent content = XmlContent::Any);

}  // namespace mf
