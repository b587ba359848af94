// xmlcheck [--strict] FILE: reads FILE with the XML reader and prints OK, or
// the reader's message on one line. Without --strict it uses the flags of the
// XML store. Exit status 0 for OK, 1 for a rejected or unreadable file.
#include <cstring>
#include <exception>
#include <iostream>

#include "base/exceptions.h"
#include "xml/xml_reader.h"

int main(int argc, char** argv) {
  bool strict = argc == 3 && std::strcmp(argv[1], "--strict") == 0;
  if (argc != 2 && !strict) {
    std::cerr << "usage: xmlcheck [--strict] FILE\n";
    return 2;
  }
  mf::TXMLReaderFlags flags =
      strict ? 0 : mf::xrfAllowLowerThanInAttributeValue | mf::xrfAllowSpecialCharsInAttributeValue;
  try {
    mf::XmlDocument document;
    mf::ReadXMLFile(document, argv[argc - 1], flags);
  } catch (const mf::Exception& e) {
    std::cout << e.Message() << '\n';
    return 1;
  } catch (const std::exception& e) {  // out of memory, among others
    std::cout << "Not read: " << e.what() << '\n';
    return 1;
  }
  std::cout << "OK\n";
  return 0;
}
