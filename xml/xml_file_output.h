// Writing a document to a named file, with the store's failures.
#pragma once

#include <string>

#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace mf {

// Writes the document completely to a new file in the same folder, held
// from its creation, flushes it to the device and puts it in place of
// file_name in one rename while still held. On failure the previous file
// is left as it was and the new file is removed; the new files that killed
// saves of the same target left are removed first. A character device
// under the name (directly or through a link) is written into, never
// replaced; a block device is refused. EFCreateError "Unable to create
// file "%s"" when the file cannot be created or put in place; EWriteError
// "Unable to write file "%s"" when its bytes cannot be written.
void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content = XmlContent::Any);

}  // namespace mf
