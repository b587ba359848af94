/*
 * Checks the XML writer byte for byte: documents are built in memory or parsed from text, written
 * out, and compared with output spelled out in the test. The tests on layout and escaping take the
 * result as one string. The buffer tests write into a sink that also records the size of each
 * load, so they check where the output is cut as well as what it contains.
 */
#include "xml/xml_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/xml_document_text.h"
#include "xml/xml_document.h"
#include "xml/xml_output_buffer.h"
#include "xml/xml_reader.h"

namespace mf {
namespace {

using testing_files::XMLDocumentToString;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

XmlNode AddElement(XmlDocument& doc, XmlNode parent, const char* name) {
  XmlNode element = doc.CreateElement(name);
  doc.AppendChild(parent, element);
  return element;
}

TEST(XmlWriter, AttributeValuesEscapeOnlyQuoteAmpersandAndLessThan) {
  XmlDocument doc;
  XmlNode root = AddElement(doc, doc.Root(), "CONFIG");
  // Besides the markup characters, the value holds control bytes, a two-byte UTF-8 character (C3
  // A9) and FF, which UTF-8 never uses. The last two must come out unchanged with either flag
  // setting, so the writer may not decode or validate such bytes.
  const std::string value =
      "\"&<>'\t\r\n\x01\x1f"
      "\xC3\xA9\xFF";
  doc.SetAttribute(root, "v", value);

  EXPECT_EQ(XMLDocumentToString(doc, xwfSpecialCharsInAttributeValue),
            std::string(kDeclaration) +
                "\r\n<CONFIG v=\"&quot;&amp;&lt;>'\t\r\n\x01\x1f\xC3\xA9\xFF\"/>\r\n");
  // Without the flag, control bytes become character references.
  EXPECT_EQ(XMLDocumentToString(doc, 0),
            std::string(kDeclaration) +
                "\r\n<CONFIG v=\"&quot;&amp;&lt;>'&#9;&#13;&#10;&#1;&#31;\xC3\xA9\xFF\"/>\r\n");
}

TEST(XmlWriter, NestingIndentsTwoSpacesPerLevelAndEndTagsStandAlone) {
  XmlDocument doc;
  XmlNode root = AddElement(doc, doc.Root(), "CONFIG");
  XmlNode a = AddElement(doc, root, "a");
  doc.SetAttribute(a, "x", "1");
  doc.SetAttribute(a, "y", "2");
  XmlNode b = AddElement(doc, a, "b");
  // An element without children is closed in its own tag. The elements around it get an end tag at
  // the indent of their start tag, four spaces for "b" at level 2.
  AddElement(doc, b, "c");
  AddElement(doc, a, "d");
  AddElement(doc, root, "e");

  EXPECT_EQ(XMLDocumentToString(doc, xwfSpecialCharsInAttributeValue),
            std::string(kDeclaration) +
                "\r\n<CONFIG>"
                "\r\n  <a x=\"1\" y=\"2\">"
                "\r\n    <b>"
                "\r\n      <c/>"
                "\r\n    </b>"
                "\r\n    <d/>"
                "\r\n  </a>"
                "\r\n  <e/>"
                "\r\n</CONFIG>\r\n");
}

TEST(XmlWriter, DeepNestingKeepsTwoSpacesPerLevel) {
  XmlDocument doc;
  XmlNode parent = AddElement(doc, doc.Root(), "CONFIG");
  for (int depth = 1; depth <= 70; ++depth) parent = AddElement(doc, parent, "e");
  const std::string bytes = XMLDocumentToString(doc, xwfSpecialCharsInAttributeValue);
  // CONFIG is level 0, so the 70th "e" is indented by 140 spaces. It is empty, and the next line
  // closes the 69th at 138.
  EXPECT_NE(
      bytes.find("\r\n" + std::string(140, ' ') + "<e/>\r\n" + std::string(138, ' ') + "</e>\r\n"),
      std::string::npos);
  EXPECT_EQ(bytes.find(std::string(141, ' ')), std::string::npos);
}

// Documents read from a file may hold other nodes. Text content is written
// inline so that writing adds no whitespace to it.
TEST(XmlWriter, OtherNodesKeepTheirContent) {
  // The blanks around "j" are gone from the expected output, while "m", which holds text, keeps
  // its children on one line. The carriage return in the text stays a character reference,
  // although the flag leaves those in attribute values raw.
  std::istringstream file(
      "<!-- top --><!DOCTYPE CONFIG><CONFIG>\r\n  <m>a&lt;b&gt;&amp;&#13;<i> <j/> </i>"
      "<![CDATA[x<y]]></m>\r\n  <?pi data?><?empty?>\r\n  <after/></CONFIG>");
  XmlDocument doc;
  ReadXMLFile(doc, file, xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue);

  EXPECT_EQ(XMLDocumentToString(doc, xwfSpecialCharsInAttributeValue),
            std::string(kDeclaration) +
                "\r\n<!-- top -->"
                "\r\n<!DOCTYPE CONFIG>"
                "\r\n<CONFIG>"
                "\r\n  <m>a&lt;b&gt;&amp;&#13;<i><j/></i><![CDATA[x<y]]></m>"
                "\r\n  <?pi data?>"
                "\r\n  <?empty?>"
                "\r\n  <after/>"
                "\r\n</CONFIG>\r\n");
}

class RecordingSink : public ByteSink {
 public:
  void Put(const char* data, std::size_t size) override {
    sizes.push_back(size);
    bytes.append(data, size);
  }
  std::vector<std::size_t> sizes;
  std::string bytes;
};

TEST(XmlWriter, HandsTheSinkFull512ByteBuffersAndThenTheRest) {
  XmlDocument doc;
  XmlNode root = AddElement(doc, doc.Root(), "CONFIG");
  // Each ampersand grows to five bytes, so the cells carry 185 to 380 bytes of references and
  // loads end at varying places within them. The whole output is 12121 bytes: 23 loads of 512 and
  // a last one of 345.
  for (int i = 0; i < 40; ++i) {
    doc.SetAttribute(AddElement(doc, root, "cell"), "text", std::string(37 + i, '&'));
  }
  RecordingSink sink;
  OutputBuffer out(sink);
  WriteXMLDocument(doc, xwfSpecialCharsInAttributeValue, out);

  std::string expected = std::string(kDeclaration) + "\r\n<CONFIG>";
  for (int i = 0; i < 40; ++i) {
    expected += "\r\n  <cell text=\"";
    for (int j = 0; j < 37 + i; ++j) expected += "&amp;";
    expected += "\"/>";
  }
  expected += "\r\n</CONFIG>\r\n";
  EXPECT_EQ(sink.bytes, expected);
  // Stops the test here if there are too few loads, since back() below needs a non-empty vector.
  ASSERT_GT(sink.sizes.size(), 2u);
  for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i) EXPECT_EQ(sink.sizes[i], 512u);
  EXPECT_GT(sink.sizes.back(), 0u);
  EXPECT_LE(sink.sizes.back(), 512u);
}

// The buffer's short-copy path against plain concatenation: random pieces
// of every length around the short limit and the capacity, at every fill.
TEST(XmlWriter, OutputBufferHandsOverExactlyWhatWasAppended) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    // The standard fixes the sequence of mt19937, so the seed printed by a failure reproduces the
    // same pieces.
    std::mt19937 random(seed);
    RecordingSink sink;
    std::string model;
    {
      OutputBuffer out(sink);
      for (int piece = 0; piece < 400; ++piece) {
        // One piece in four has up to 1099 bytes, enough to span several loads; the others have 0
        // to 19, so empty appends occur too.
        const std::size_t size = random() % 4 == 0 ? random() % 1100 : random() % 20;
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        if (size == 1 && random() % 2) {
          out.Append(bytes[0]);
        } else {
          out.Append(bytes);
        }
        model += bytes;
      }
      // The last, partly filled load reaches the sink only now, so the comparison has to come
      // after this call.
      out.Finish();
    }
    ASSERT_EQ(sink.bytes, model) << "seed " << seed;
    for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i) {
      ASSERT_EQ(sink.sizes[i], OutputBuffer::kCapacity) << "seed " << seed << ", load " << i;
    }
  }
}

}  // namespace
}  // namespace mf
