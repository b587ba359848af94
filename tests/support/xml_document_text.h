// A document's bytes as the writer writes them, in memory.
#pragma once

#include <string>

#include "xml/xml_writer.h"

namespace mf::testing_files {

std::string XMLDocumentToString(const XmlDocument& document, TXMLWriterFlags flags,
                                XmlContent content = XmlContent::Any);

// The element's attributes in creation order, "name=value;" each.
std::string AttributesOf(XmlNode element);

}  // namespace mf::testing_files
