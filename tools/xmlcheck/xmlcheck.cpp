// xmlcheck [--strict] FILE: reads FILE with the XML reader and prints OK, or
// the reader's message on one line. Without --strict it uses the flags of the
// XML store. Exit status 0 for OK, 1 for a rejected or unreadable file.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/process.h"
#include "xml/xml_reader.h"

int main(int argc, char** argv) {
  // UTF-8 arguments on every system; messages byte for byte as on Linux.
  const std::vector<std::string> args = mf::platform::CommandLineArguments(argc, argv);
  mf::platform::UseBinaryStandardStreams();
  const bool strict = args.size() == 3 && args[1] == "--strict";
  if (args.size() != 2 && !strict) {
    std::cerr << "usage: xmlcheck [--strict] FILE\n";
    return 2;
  }
  mf::TXMLReaderFlags flags =
      strict ? 0 : mf::xrfAllowLowerThanInAttributeValue | mf::xrfAllowSpecialCharsInAttributeValue;
  try {
    mf::XmlDocument document;
    mf::ReadXMLFile(document, args.back(), flags);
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
