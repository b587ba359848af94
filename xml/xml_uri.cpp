/*
 * Builds a file URI from a path byte by byte: how the path begins picks the slashes after the
 * scheme, and the escape flag decides whether bytes outside a fixed set are percent-encoded.
 */
#include <string>
#include <string_view>

#include "xml/xml_reader.h"
#include "xml/xml_text_helpers.h"

namespace mf {
namespace {

using text::IsAsciiLetter;

bool IsUnescaped(char c) {
  if (IsAsciiLetter(c) || text::IsAsciiDigit(c) || c == '@') return true;
  return std::string_view("!$&'()*+,-./:;=_~").find(c) != std::string_view::npos;
}

}  // namespace

std::string FilenameToURI(const std::string& file_name, bool escape) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  if (!file_name.empty() && file_name[0] == '\\') {
    uri += "//";
  } else if (file_name.size() > 2 && IsAsciiLetter(file_name[0]) && file_name[1] == ':') {
    uri += "///";
  }
  for (char c : file_name) {
    if (c == '\\') {
      uri += '/';
    } else if (!escape || IsUnescaped(c)) {
      uri += c;
    } else {
      // A signed char above 127 would index outside kHex; 0xC3 gives %C3.
      unsigned char byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

}  // namespace mf
