// xmlcheck [--strict] [--cost] FILE: reads FILE with the XML reader and
// prints OK, or the reader's message on one line. Without --strict it uses
// the flags of the XML store; with --cost it prints on a second line the
// bytes read, the units of work and the tree bytes the read counted, and
// their limits. Exit status 0 for OK, 1 for a rejected or unreadable file.
#include <exception>
#include <filesystem>
#include <fstream>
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
  bool strict = false;
  bool cost = false;
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    strict = strict || args[i] == "--strict";
    cost = cost || args[i] == "--cost";
  }
  if (args.size() < 2 || args.size() != 2u + strict + cost) {
    std::cerr << "usage: xmlcheck [--strict] [--cost] FILE\n";
    return 2;
  }
  mf::TXMLReaderFlags flags =
      strict ? 0 : mf::xrfAllowLowerThanInAttributeValue | mf::xrfAllowSpecialCharsInAttributeValue;
  mf::XmlReadCost counted;
  const auto print_cost = [&counted, cost] {
    if (!cost) return;
    std::cout << "bytes " << counted.bytes_read << " work " << counted.work << " (limit "
              << mf::XmlReadCost::WorkLimit(counted.bytes_read) << ") tree " << counted.tree_bytes
              << " (limit " << mf::XmlReadCost::TreeLimit(counted.bytes_read) << ")\n";
  };
  try {
    mf::XmlDocument document;
    if (cost) {
      const std::string& name = args.back();
      const std::filesystem::path path(
          std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
      std::ifstream stream(path, std::ios::binary);
      mf::ReadXMLFile(document, stream, mf::FilenameToURI(args.back()), flags, &counted);
    } else {
      mf::ReadXMLFile(document, args.back(), flags);
    }
  } catch (const mf::Exception& e) {
    std::cout << e.Message() << '\n';
    print_cost();
    return 1;
  } catch (const std::exception& e) {  // out of memory, among others
    std::cout << "Not read: " << e.what() << '\n';
    return 1;
  }
  std::cout << "OK\n";
  print_cost();
  return 0;
}
