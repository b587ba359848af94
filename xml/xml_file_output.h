// Writing a document to a named file, with the store's failures.
#pragma once

#include <string>

#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace mf {

// Writes the document in place of file_name as platform::FileReplacement
// does (a new file renamed over the name; a character device written into;
// a block device or a folder refused); on failure the previous file is
// left as it was. EFCreateError "Unable to create file "%s"" when the file
// cannot be created or put in place; EWriteError "Unable to write file
// "%s"" when its bytes cannot be written. Once the new file is in place,
// nothing more is reported.
void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content = XmlContent::Any);

}  // namespace mf
