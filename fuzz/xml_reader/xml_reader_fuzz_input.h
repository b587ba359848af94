// One fuzz input for the XML reader: the first byte picks the reader flags,
// the rest is the document. Shared by the fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/exceptions.h"
#include "xml/xml_document.h"
#include "xml/xml_reader.h"

namespace mf {

inline void ReadFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  TXMLReaderFlags flags = data[0] & 0x0F;
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  XmlDocument document;
  try {
    ReadXMLFile(document, stream, flags);
  } catch (const EXMLReadError&) {
    // Rejected input is an expected outcome.
  }
}

}  // namespace mf
