// Writing a document to a named file, with the store's failures.
#pragma once

#include <string>

#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace mf {

// Writes the document completely to a new file in the same folder, flushes
// it to the device and only then puts it in place of file_name in one
// rename. On failure the previous file is left as it was and the new file
// is removed. The new file has no name while it is written where the system
// allows; otherwise it is named, and the named files of killed saves of the
// same target are removed first. A device under the name is written into,
// never replaced. EFCreateError "Unable to create file "%s"" when the file
// cannot be created or put in place; EWriteError "Unable to write file
// "%s"" when its bytes cannot be written.
void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content = XmlContent::Any);

}  // namespace mf
