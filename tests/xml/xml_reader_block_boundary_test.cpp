// The reader scans what its window holds and refills it at its end, where a
// token may be cut. The same document must read the same however its bytes
// arrive: each byte is put at the start of a refill in turn, the bytes are
// handed over one at a time, and the content is read from an entity's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "tests/support/xml_document_text.h"
#include "xml/xml_document.h"
#include "xml/xml_reader.h"
#include "xml/xml_reader_parser.h"
#include "xml/xml_reader_source.h"

namespace mf {
namespace {

constexpr TXMLReaderFlags kStoreFlags =
    xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue;

// Hands over the bytes in reads of the given sizes, the last size repeated.
class ChoppedSource : public XmlByteSource {
 public:
  ChoppedSource(std::string bytes, std::vector<std::size_t> sizes)
      : bytes_(std::move(bytes)), sizes_(std::move(sizes)) {}
  std::size_t Read(char* data, std::size_t size) override {
    std::size_t n =
        std::min({size, sizes_[std::min(reads_, sizes_.size() - 1)], bytes_.size() - at_});
    ++reads_;
    std::memcpy(data, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> sizes_;
  std::size_t reads_ = 0;
  std::size_t at_ = 0;
};

// The tree below the node as text, or the error.
void Describe(XmlNode node, std::string& out) {
  for (XmlNode n = node.FirstChild(); n; n = n.NextSibling()) {
    out += std::to_string(static_cast<int>(n.Type())) + "<" + std::string(n.Name()) + "|" +
           std::string(n.Value()) + " " + testing_files::AttributesOf(n);
    Describe(n, out);
    out += ">";
  }
}

std::string ReadChopped(const std::string& bytes, std::vector<std::size_t> sizes,
                        TXMLReaderFlags flags = kStoreFlags) {
  ChoppedSource source(bytes, std::move(sizes));
  XmlDocument document;
  try {
    XmlParser(document, source, "stream:", flags).Parse();
  } catch (const EXMLReadError& e) {
    return e.Message();
  }
  std::string tree;
  Describe(document.Root(), tree);
  return tree;
}

// Every kind of token, with line breaks, references and runs long enough to
// cross a refill.
std::string Document() {
  std::string cells;
  for (int i = 1; i <= 12; ++i) {
    cells += "\r\n    <cell" + std::to_string(i) + " column=\"" + std::to_string(i % 4) +
             "\" row='" + std::to_string(i) + "' text=\"v&amp;" +
             std::string(std::size_t{7} * i, 'x') + "\tq\r\nr &lt;&#65;&#x1F600;\"/>";
  }
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<!DOCTYPE CONFIG [\r\n  <!ENTITY e 'entity text'>\r\n  <!ATTLIST cells d CDATA "
         "'dv'>\r\n]>"
         "\r\n<!-- comment - ok? no -->\r\n<?pi some data?>\r\n<CONFIG a=\"1\"   b = 'two'>"
         "\r\n  <grid version=\"3\">text &e; more\r\n  <![CDATA[ <raw> & ]]]]>\r\n  </grid>"
         "\r\n  <cells>" +
         cells + "\r\n  </cells  >\r\n</CONFIG>\r\n<!-- after -->\r\n";
}

TEST(XmlReaderBlockBoundary, EveryByteMayStartARefill) {
  const std::string document = Document();
  const std::string expected = ReadChopped(document, {XmlReaderInput::kBlockSize});
  ASSERT_EQ(expected.find("In '"), std::string::npos) << expected;
  for (std::size_t first = 1; first < document.size(); ++first) {
    ASSERT_EQ(ReadChopped(document, {first, XmlReaderInput::kBlockSize}), expected)
        << "first read of " << first << " bytes";
  }
  EXPECT_EQ(ReadChopped(document, {1}), expected) << "one byte at a time";
}

// Errors keep their message and place wherever the refills fall.
TEST(XmlReaderBlockBoundary, ErrorsDoNotDependOnRefills) {
  const std::string document = Document();
  for (const std::string& broken :
       {document.substr(0, document.size() / 2), document + "x",
        document.substr(0, document.find("text &e;")) + "\x01" +
            document.substr(document.find("text &e;")),
        document.substr(0, document.find("cell7")) + "cell7 a='1' a='2'/>"}) {
    const std::string expected = ReadChopped(broken, {XmlReaderInput::kBlockSize});
    ASSERT_NE(expected.find("In '"), std::string::npos) << expected;
    for (std::size_t first = 1; first < broken.size(); first += 7) {
      ASSERT_EQ(ReadChopped(broken, {first, XmlReaderInput::kBlockSize}), expected)
          << "first read of " << first << " bytes";
    }
    EXPECT_EQ(ReadChopped(broken, {1}), expected) << "one byte at a time";
  }
}

// The content read from an entity's replacement text gives the same tree as
// the content written in place.
TEST(XmlReaderBlockBoundary, ContentReadFromAnEntityMatchesContentInPlace) {
  const std::string content =
      "<a x='1' y='v&amp;w' z='q'/>t&#65;xt <b><c  k = 'v'/></b><!--c--><?p d?>"
      "<![CDATA[z]]>end";
  const std::string in_place = ReadChopped("<r>" + content + "</r>", {4096});
  const std::string from_entity =
      ReadChopped("<!DOCTYPE r [<!ENTITY e \"" + content + "\">]><r>&e;</r>", {4096});
  // The entity version starts with its document type node.
  ASSERT_EQ(in_place.find("In '"), std::string::npos) << in_place;
  ASSERT_NE(from_entity.find("1<r|"), std::string::npos) << from_entity;
  EXPECT_EQ(from_entity.substr(from_entity.find("1<r|")), in_place);
}

}  // namespace
}  // namespace mf
