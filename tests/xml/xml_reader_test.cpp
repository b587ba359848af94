/*
 * Feeds small documents to ReadXMLFile and compares what comes back: either an error's text, line
 * and position, or the tree that was built. Read turns an EXMLReadError into an Outcome,
 * ExpectOutcomes runs tables of inputs through it, and AttributeValue goes one step further and
 * fetches the root's attribute a. Lines and positions start at 1, and a position counts bytes, so
 * the expected numbers can be checked by counting the input by hand. The flags default to
 * kStoreFlags; a test that passes others does so to show what changes. The tests share helpers and
 * constants but no document, so they need no order.
 */
#include "xml/xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "tests/support/sample_grid_file.h"
#include "tests/support/xml_document_text.h"
#include "xml/xml_attribute_names.h"

namespace mf {
namespace {

// With these flags a raw '<' and control bytes such as 0x01 may stand in an attribute value, and
// tabs and line breaks there are kept as written. Passing 0 instead turns the first two into
// errors and the breaks into spaces.
constexpr TXMLReaderFlags kStoreFlags =
    xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue;

using testing_files::kSampleGridFile;

struct Outcome {
  std::string description;  // empty when the input was accepted
  std::int64_t line = 0;
  std::int64_t pos = 0;
  bool operator==(const Outcome&) const = default;
};

// googletest prints the two sides of a failed comparison with this operator; without it a mismatch
// would show only the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << '"' << o.description << "\" line " << o.line << " pos " << o.pos;
}

// Returns the reader's error as a value, so that one refused input does not end a table. Only
// EXMLReadError is caught: an exception of another type leaves the function and fails the test.
// The caller owns the document and can look at its tree after an accepted read.
Outcome Read(const std::string& bytes, TXMLReaderFlags flags, XmlDocument& document) {
  std::istringstream stream(bytes);
  try {
    ReadXMLFile(document, stream, "file:Classeur1.csv", flags);
  } catch (const EXMLReadError& e) {
    // ErrorMessage is the bare description. Message would add the stream's name and the place in
    // front, which the tables keep in separate fields.
    return {e.ErrorMessage(), e.Line(), e.LinePos()};
  }
  return {};
}

// For inputs of which only the outcome matters; the tree goes away with the local document.
Outcome Read(const std::string& bytes, TXMLReaderFlags flags = kStoreFlags) {
  XmlDocument document;
  return Read(bytes, flags, document);
}

// One row of a table. An input that holds a zero byte must be given as a std::string with its
// length, as in std::string("<a>\0</a>", 8), because a plain literal would be cut at the zero.
struct Case {
  std::string input;
  Outcome expected;
};

// Uses EXPECT rather than ASSERT, so a wrong row is reported with its input and the rows after it
// still run.
void ExpectOutcomes(const std::vector<Case>& cases, TXMLReaderFlags flags = kStoreFlags) {
  for (const Case& c : cases) EXPECT_EQ(Read(c.input, flags), c.expected) << "input: " << c.input;
}

// Walks the siblings from the first to the last. A parent without children gives a default
// XmlNode.
XmlNode LastChild(XmlNode parent) {
  XmlNode last;
  for (XmlNode n = parent.FirstChild(); n; n = n.NextSibling()) last = n;
  return last;
}

// The word "<absent>" keeps a missing attribute apart from one whose value is empty.
std::string AttributeOf(const XmlDocument& document, const std::string& name) {
  XmlAttribute attribute = document.DocumentElement().FindAttribute(name);
  return attribute ? std::string(attribute.Value()) : "<absent>";
}

// Reads a one-element document and returns its attribute a.
std::string AttributeValue(const std::string& bytes, TXMLReaderFlags flags = kStoreFlags) {
  XmlDocument document;
  Outcome outcome = Read(bytes, flags, document);
  // ASSERT_EQ would return without a value, which a function returning a string does not allow.
  // The check is therefore repeated below, and a refused input gives "" instead of a look into an
  // unfinished tree.
  EXPECT_EQ(outcome, Outcome{}) << bytes;
  return outcome == Outcome{} ? AttributeOf(document, "a") : "";
}

// Cuts the sample right after the first occurrence of the marker, like a file whose end is lost.
// The marker must occur in the sample: otherwise find gives npos, the sum wraps round, and a
// marker of five characters would keep just the first four bytes.
std::string GridCutAfter(const std::string& marker) {
  return kSampleGridFile.substr(0, kSampleGridFile.find(marker) + marker.size());
}

// The sample is indented and has a line end after its tags. With the store's flags none of that
// whitespace may become a text node, which the type checks on the children of cells and of CONFIG
// confirm.
TEST(XmlReader, TheGridFileReadsBackWithoutTextNodes) {
  XmlDocument document;
  ASSERT_EQ(Read(kSampleGridFile, kStoreFlags, document), Outcome{});
  XmlNode config = document.DocumentElement();
  ASSERT_TRUE(config);
  EXPECT_EQ(config.Name(), "CONFIG");
  XmlNode cells =
      config.FindChildElement("grid").FindChildElement("content").FindChildElement("cells");
  ASSERT_TRUE(cells);
  std::string seen;
  for (XmlNode n = cells.FirstChild(); n; n = n.NextSibling()) {
    ASSERT_EQ(n.Type(), XmlNodeType::Element);
    seen += std::string(n.Name()) + ":" + testing_files::AttributesOf(n);
  }
  // One string covers the number of cells, their order, and the names, values and order of their
  // attributes.
  EXPECT_EQ(seen, "cell1:column=1;row=0;text=Col 1;cell2:column=1;row=1;text=42;");
  for (XmlNode n = config.FirstChild(); n; n = n.NextSibling()) {
    EXPECT_EQ(n.Type(), XmlNodeType::Element);
  }
}

// Things that may turn up in place of a whole grid file: nothing at all, comma-separated text,
// other encodings, and the sample cut at many points. A byte 0xE9 without a declared encoding is
// accepted, while a declaration of windows-1252 is refused at the encoding's name.
TEST(XmlReader, PlausibleInputsUnderTheGridLoadsName) {
  ExpectOutcomes({
      {"", {"Root element is missing", 1, 1}},
      {"\r\n", {"Root element is missing", 2, 1}},
      {"1,2,3\r\n4,5,6\r\n", {"Illegal at document level", 1, 1}},
      {"\xEF\xBB\xBF"
       "1,2,3",
       {"Illegal at document level", 1, 1}},
      {"1,2&3,4<x/>", {"Illegal at document level", 1, 4}},
      {GridCutAfter("text=\"42\"/>\r\n"), {"End-tag is missing for 'cells'", 9, 1}},
      {GridCutAfter("text=\"Co"), {"Literal has no closing quote", 7, 41}},
      {GridCutAfter("text=\"42\""), {"Expected whitespace", 8, 44}},
      {GridCutAfter("<cell2 col"), {"Expected \"=\"", 8, 19}},
      {GridCutAfter("<cell2 column="), {"Expected single or double quote", 8, 23}},
      {GridCutAfter("<cel"), {"Expected whitespace", 6, 11}},
      {GridCutAfter("    <"), {"Name starts with invalid character 0", 4, 6}},
      {GridCutAfter("<cell2 "), {"Name starts with invalid character 0", 8, 16}},
      {GridCutAfter("</cel"), {"Unmatching element end tag (expected \"</cells>\")", 9, 9}},
      {GridCutAfter("</cells"), {"Expected \">\"", 9, 14}},
      {"\xEF\xBB\xBF" + kSampleGridFile, {}},
      {"\r\n" + kSampleGridFile, {"XML declaration is not allowed here", 2, 3}},
      {std::string("PK\x03\x04\x14\0", 6), {"Invalid character", 1, 3}},
      {std::string("\xFF\xFE<\0?\0x\0", 8), {"Name starts with invalid character 0", 1, 4}},
      {std::string("\xFE\xFF\0<\0?", 6), {"Invalid #0 character", 1, 3}},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><CONFIG/>",
       {"Encoding 'windows-1252' is not supported", 1, 31}},
      {"<CONFIG a=\"caf\xE9\"/>", {}},
      {"<CONFIG>\r\n<c text=\"a&nbsp;b\"/></CONFIG>",
       {"Reference to undefined entity 'nbsp'", 2, 11}},
      {"<CONFIG>\r\n<c text=\"a& b\"/></CONFIG>", {"Whitespace is not allowed here", 2, 12}},
      {"<CONFIG>\r\n<c text=\"R&D\"/></CONFIG>", {"Expected \";\"", 2, 13}},
      {"<other/>", {}},
  });
}

TEST(XmlReader, TheMessageNamesTheFileAsAUri) {
  std::string name = testing::TempDir() + "reader test.xml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream(name, std::ios::binary) << "<a>";
  XmlDocument document;
  try {
    ReadXMLFile(document, name, kStoreFlags);
    FAIL() << "accepted";
  } catch (const EXMLReadError& e) {
    // Position 4 is the end of the input, one past the three bytes of "<a>".
    EXPECT_EQ(e.Message(),
              "In '" + FilenameToURI(name) + "' (line 1 pos 4): End-tag is missing for 'a'");
    // The check above uses FilenameToURI on both sides in effect, so this one makes sure by itself
    // that the space was escaped.
    EXPECT_NE(e.Message().find("reader%20test.xml"), std::string::npos);
  }
  // With the file gone, the same name serves for the case of a file that cannot be opened. That
  // error is of another type and quotes the name as given, not as a URI.
  std::remove(name.c_str());
  try {
    ReadXMLFile(document, name, kStoreFlags);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + name + "\"");
  }
  std::istringstream stream("x");
  try {
    // This overload takes no name for the stream, and the message then says "stream:".
    ReadXMLFile(document, stream, kStoreFlags);
    FAIL() << "accepted";
  } catch (const EXMLReadError& e) {
    EXPECT_EQ(e.Message(), "In 'stream:' (line 1 pos 1): Illegal at document level");
  }
}

TEST(XmlReader, FilenameToUri) {
  EXPECT_EQ(FilenameToURI("Classeur1.csv"), "file:Classeur1.csv");
  EXPECT_EQ(FilenameToURI("a b.xml"), "file:a%20b.xml");
  EXPECT_EQ(FilenameToURI("C:\\data\\g.xml"), "file:///C:/data/g.xml");
  EXPECT_EQ(FilenameToURI("\\\\server\\g.xml"), "file:////server/g.xml");
  EXPECT_EQ(FilenameToURI("c:"), "file:c:");
  // Escaping goes byte by byte, so a two-byte UTF-8 character gives two escapes, %C3%A9. The
  // percent sign is escaped too, or a name that really holds "%20" would look like one with a
  // space.
  EXPECT_EQ(FilenameToURI("@!$&'()*+,-.;=_~%#\xC3\xA9"), "file:@!$&'()*+,-.;=_~%25%23%C3%A9");
  // Passing false as the second argument leaves the space as it is.
  EXPECT_EQ(FilenameToURI("a b", false), "file:a b");
}

// The parts must come in the order version, encoding, standalone, with whitespace before each. A
// version of 1.0 or 1.1 is accepted, and the declaration must start at the first byte: one space
// in front is enough to have it refused.
TEST(XmlReader, XmlDeclaration) {
  // A bad value is reported at its first character, a missing piece where it was expected. In
  // version="2.0" the value starts at 16, after 15 bytes, and the error is there; in
  // version="1.00" the first three characters are fine and the closing quote is missed at 19, on
  // the extra 0.
  ExpectOutcomes({
      {"<?xml version='1.0'?><a/>", {}},
      {"<?xml version = \"1.1\" encoding='utf-8' standalone='no' ?><a/>", {}},
      {"<?xml?><a/>", {"Expected whitespace", 1, 6}},
      {"<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>", {"Expected \"version\"", 1, 7}},
      {"<?xml version=\"1.00\"?><a/>", {"Expected \"\"\"", 1, 19}},
      {"<?xml version=\"2.0\"?><a/>", {"Illegal version number", 1, 16}},
      {"<?xml version=\"1.\"?><a/>", {"Illegal version number", 1, 16}},
      {"<?xml version=1.0?><a/>", {"Expected single or double quote", 1, 15}},
      {"<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>", {"Expected whitespace", 1, 20}},
      {"<?xml version=\"1.0\" encodin=\"UTF-8\"?><a/>", {"Expected \"encoding\"", 1, 21}},
      {"<?xml version=\"1.0\" foo=\"x\"?><a/>", {"Expected \"?>\"", 1, 21}},
      {"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>",
       {"Expected \"?>\"", 1, 38}},
      {"<?xml version=\"1.0\" encoding=\"UTF 8\"?><a/>", {"Illegal encoding name", 1, 31}},
      {"<?xml version=\"1.0\" encoding=\"8bit\"?><a/>", {"Illegal encoding name", 1, 31}},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
       {"Encoding 'UTF-16' is not supported", 1, 31}},
      {"<?xml version=\"1.0\" standalone=\"Yes\"?><a/>",
       {"Only \"yes\" or \"no\" are permitted as values of \"standalone\"", 1, 33}},
      {"<?xml version=\"1.0\" standalone=\"yes\"><a/>", {"Expected \"?>\"", 1, 37}},
      {"<?xml version=\"1.0\" standalone=\"yess\"?><a/>",
       {"Only \"yes\" or \"no\" are permitted as values of \"standalone\"", 1, 33}},
      {"<?xml version=\"1.0\" standalone=\"no \"?><a/>",
       {"Only \"yes\" or \"no\" are permitted as values of \"standalone\"", 1, 33}},
      {"<?xml version=\"1.0\" standalone=\"no", {"Expected \"\"\"", 1, 35}},
      {"<?XML version=\"1.0\"?><a/>", {"'xml' is a reserved word; it must be lowercase", 1, 3}},
      {" <?xml version=\"1.0\"?><a/>", {"XML declaration is not allowed here", 1, 4}},
      {"<?xml-stylesheet href=\"s.xsl\"?><a/>", {}},
  });
}

TEST(XmlReader, Latin1DocumentsAreTurnedIntoUtf8) {
  // The names differ in case and punctuation, and each must switch the conversion on: the byte
  // 0xE9 comes back as the two bytes 0xC3 0xA9.
  for (const char* name : {"iso-8859-1", "ISO_8859-1", "latin1", "l1", "CP819", "csISOLatin1"}) {
    std::string declaration = std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
    EXPECT_EQ(AttributeValue(declaration + "<r a=\"\xE9\"/>"), "\xC3\xA9") << name;
  }
  // Declared as UTF-8, or not declared at all, the same byte passes through unchanged, although
  // alone it is not valid UTF-8.
  EXPECT_EQ(AttributeValue("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xE9\"/>"), "\xE9");
  EXPECT_EQ(AttributeValue("<r a=\"\xE9\"/>"), "\xE9");
  // Positions count the bytes as turned into UTF-8.
  EXPECT_EQ(Read("<?xml version=\"1.0\" encoding=\"latin1\"?>\n<r a=\"\xE9\xE9\" a=\"\"/>"),
            (Outcome{"Duplicate attribute", 2, 13}));
  // A stream larger than one block converts across block borders.
  std::string value(10000, '\xE9');
  EXPECT_EQ(AttributeValue("<?xml version=\"1.0\" encoding=\"latin1\"?><r a=\"" + value + "\"/>"),
            [] {
              // The string constructor can repeat a single byte only, so the two-byte pairs are
              // appended in a loop. The expected value is 20000 bytes, twice the length of the
              // input's.
              std::string utf8;
              for (int i = 0; i < 10000; ++i) utf8 += "\xC3\xA9";
              return utf8;
            }());
}

// Errors of the markup outside the declaration and the internal subset. The accepted rows mark the
// borders: "]]" and ">" may stand in text as long as they do not form "]]>", and an end tag may
// have a space before its ">".
TEST(XmlReader, ContentErrors) {
  // Comments, instructions and CDATA sections that do not end are reported where their content
  // starts, so "<a><!-- x" gives 8, just after "<!--". A bad text outside the root is reported at
  // its start, leading whitespace included: in "<a></a>\r\n x" that is 8, not the x on the next
  // line. In "]]]>" the last two brackets count, hence 5. A wrong first character of a name is
  // given as its decimal code, 49 for "1".
  ExpectOutcomes({
      {"<a/><b/>", {"Only one top-level element allowed", 1, 6}},
      {"<a></a>\r\n x", {"Illegal at document level", 1, 8}},
      {"<a>\x01</a>", {"Invalid character", 1, 4}},
      {std::string("<a>\0</a>", 8), {"Invalid #0 character", 1, 4}},
      {"<a>x]]>y</a>", {"Literal ']]>' is not allowed in text", 1, 5}},
      {"<a>]]]></a>", {"Literal ']]>' is not allowed in text", 1, 5}},
      {"<a>x > y ]] </a>", {}},
      {"&amp;<a/>", {"Illegal at document level", 1, 1}},
      {"</a>", {"End-tag is not allowed here", 1, 2}},
      {"<a></a></a>", {"End-tag is not allowed here", 1, 9}},
      {"<a></b>", {"Unmatching element end tag (expected \"</a>\")", 1, 6}},
      {"<a></a >", {}},
      {"<a>< b/></a>", {"Whitespace is not allowed here", 1, 5}},
      {"<a><1/></a>", {"Name starts with invalid character 49", 1, 5}},
      {"<a b=\"1\" b=\"2\"/>", {"Duplicate attribute", 1, 10}},
      {"<a b=\"1\"c=\"2\"/>", {"Expected whitespace", 1, 9}},
      {"<a/ >", {"Expected \">\"", 1, 4}},
      {"<a><!-- x -- y --></a>", {"Expected \">\"", 1, 13}},
      {"<a><!-- x", {"Unterminated comment", 1, 8}},
      {"<a><!- x --></a>", {"Expected \"--\"", 1, 6}},
      {"<a><!-- \x02 --></a>", {"Invalid character", 1, 9}},
      {"<a><?pi x", {"Unterminated processing instruction", 1, 9}},
      {"<a><?pi?></a>", {}},
      {"<a><?pi\x01?></a>", {"Expected whitespace", 1, 8}},
      {"<a><?xml version=\"1.0\"?></a>", {"XML declaration is not allowed here", 1, 6}},
      {"<a><?xMl x?></a>", {"'xml' is a reserved word; it must be lowercase", 1, 6}},
      {"<a><![CDATA[x", {"Unterminated CDATA section", 1, 13}},
      {"<a><![CDAT[x]]></a>", {"Expected \"[CDATA[\"", 1, 6}},
      {"<![CDATA[x]]><a/>", {"Illegal at document level", 1, 10}},
      {"<a/><!DOCTYPE a>", {"Markup declaration is not allowed here", 1, 7}},
      {"<!DOCTYPE a><!DOCTYPE a><a/>", {"Markup declaration is not allowed here", 1, 15}},
      {"<!DOCTYP a><a/>", {"Expected \"DOCTYPE\"", 1, 3}},
      {"<a>\r\n<b>\r\n", {"End-tag is missing for 'b'", 3, 1}},
      {"<!-- only --> <?pi?>", {"Root element is missing", 1, 21}},
  });
}

TEST(XmlReader, LineEndsAndPositions) {
  ExpectOutcomes({
      {"<a>\r\n\r\n</b>", {"Unmatching element end tag (expected \"</a>\")", 3, 3}},
      {"<a>\r\r</b>", {"Unmatching element end tag (expected \"</a>\")", 3, 3}},
      {"<a>\n\n</b>", {"Unmatching element end tag (expected \"</a>\")", 3, 3}},
      {"<a>\t\t</b>", {"Unmatching element end tag (expected \"</a>\")", 1, 8}},
      // Line breaks in an attribute value do not start a line.
      {"<a b=\"1\r\n2\" c=\"&x;\"/>", {"Reference to undefined entity 'x'", 1, 16}},
      {"<a><!--\r\n--><?p\r\n?>\r\n<![CDATA[\r\n]]></b>",
       {"Unmatching element end tag (expected \"</a>\")", 5, 6}},
  });
  // Indentation between tags, with every kind of line end.
  EXPECT_EQ(Read("<a><b/>\r\n" + std::string(10, ' ') + "<b/>\r" + std::string(9, ' ') +
                 "\n<b/>\n" + std::string(16, ' ') + "</c>"),
            (Outcome{"Unmatching element end tag (expected \"</a>\")", 5, 19}));
  // Errors far into a stream, past many 4096-byte blocks.
  std::string big = "<a>";
  for (int i = 0; i < 20000; ++i) big += "<b c=\"some value\">text</b>\n";
  EXPECT_EQ(Read(big + "<b\x01"), (Outcome{"Expected whitespace", 20001, 3}));
  // Indented empty elements whose line ends and indentation straddle blocks.
  std::string indented = "<a>\r\n";
  // The indentation runs from 0 to 12 spaces, so the line ends keep moving against the block
  // borders instead of falling on the same offsets.
  for (int i = 0; i < 20000; ++i) indented += "<b c=\"v\"/>\r\n" + std::string(i % 13, ' ');
  EXPECT_EQ(Read(indented + "<b\x01"), (Outcome{"Expected whitespace", 20002, 3 + 19999 % 13}));
}

TEST(XmlReader, AttributeValuesKeepTheirBytesWithTheStoresFlags) {
  // Unlike text, where CR LF becomes one LF, the value keeps both bytes.
  EXPECT_EQ(AttributeValue("<r a=\"x\ty\r\nz\nw\"/>"), "x\ty\r\nz\nw");
  EXPECT_EQ(AttributeValue("<r a=\"<b> 'q'\"/>"), "<b> 'q'");
  // Only the quote that opened the value ends it, so the other kind can be part of it.
  EXPECT_EQ(AttributeValue("<r a='\"\x01\x1F'/>"), "\"\x01\x1F");
  // References become UTF-8: 233 takes two bytes and 0x1F600 four. A reference to control
  // character 1 is accepted under these flags.
  EXPECT_EQ(AttributeValue("<r a=\"&#9;&#x41;&#233;&#x1F600;&#1;\"/>"),
            "\tA\xC3\xA9\xF0\x9F\x98\x80\x01");
  EXPECT_EQ(AttributeValue("<r a=\"&lt;&gt;&amp;&apos;&quot;\"/>"), "<>&'\"");
  // Much longer than a block, so the value has to be gathered over many refills.
  std::string long_value(100000, 'v');
  EXPECT_EQ(AttributeValue("<r a=\"" + long_value + "\"/>"), long_value);
  // A reference to 0 is refused at its semicolon, position 10, where the number is complete. One
  // that is too large is refused at the digit that takes it past 0x10FFFF: in "&#x110000;" that is
  // the sixth digit, position 15, before the semicolon is seen.
  ExpectOutcomes({
      {"<r a=\"&#0;\"/>", {"Invalid character reference", 1, 10}},
      {"<r a=\"&#;\"/>", {"Invalid character reference", 1, 9}},
      {"<r a=\"&#x110000;\"/>", {"Invalid character reference", 1, 15}},
      {"<r a=\"&#65\"/>", {"Expected \";\"", 1, 11}},
      {std::string("<r a=\"\0\"/>", 10), {"Invalid #0 character", 1, 7}},
      {"<r a=\"&1;\"/>", {"Name starts with invalid character 49", 1, 8}},
      {"<r a=\"x", {"Literal has no closing quote", 1, 7}},
  });
}

TEST(XmlReader, AttributeValuesWithoutTheStoresFlags) {
  // A literal tab, CR LF or LF each becomes one space, but the tab written as "&#9;" stays a tab.
  // The flags argument is 0 here, not kStoreFlags.
  EXPECT_EQ(AttributeValue("<r a=\"x\ty\r\nz\nw&#9;\"/>", 0), "x y z w\t");
  // The inputs are refused for what the store's flags permit, and the last row shows that
  // references to control characters in text are refused as well.
  ExpectOutcomes(
      {
          {"<r a=\"<\"/>", {"Character '<' is not allowed in attribute value", 1, 7}},
          {"<r a=\"\x01\"/>", {"Invalid character", 1, 7}},
          {"<r a=\"&#1;\"/>", {"Invalid character reference", 1, 10}},
          {"<r>&#31;</r>", {"Invalid character reference", 1, 8}},
      },
      0);
}

// Names and values of every length around the ones a node holds in place.
TEST(XmlReader, NamesAndValuesOfAnyLengthReadBack) {
  std::string document = "<r";
  std::string expected;
  // Each length has letters of its own, so a name or value stored in the wrong place is noticed.
  // For n = 3 the name is "ndd" and the value "DDD3": the name has n bytes, the value one or two
  // more.
  for (int n = 1; n <= 14; ++n) {
    std::string name = "n" + std::string(n - 1, static_cast<char>('a' + n));
    std::string value = std::string(n, static_cast<char>('A' + n)) + std::to_string(n);
    document += " " + name + "=\"" + value + "\"";
    expected += name + "=" + value + ";";
  }
  XmlDocument read;
  ASSERT_EQ(Read(document + "><" + std::string(12, 'e') + "/></r>", kStoreFlags, read), Outcome{});
  EXPECT_EQ(testing_files::AttributesOf(read.DocumentElement()), expected);
  EXPECT_EQ(read.DocumentElement().FirstChild().Name(), std::string(12, 'e'));
  // A repeat is reported at the first byte of the second name, whatever stands between the two. In
  // the first row the tag's start, a 13-byte name with its value, and c="" with the spaces take 26
  // bytes, hence 27.
  ExpectOutcomes({
      {"<a bbbbbbbbbbbbb=\"1\" c=\"\" bbbbbbbbbbbbb=\"2\"/>", {"Duplicate attribute", 1, 27}},
      {"<a bbbbbbbbbbb=\"1\" bbbbbbbbbbb='2'/>", {"Duplicate attribute", 1, 20}},
      {"<a b=\"1\"  b=\"2\"/>", {"Duplicate attribute", 1, 11}},
  });
}

TEST(XmlReader, TextNodesAndWhitespace) {
  XmlDocument document;
  ASSERT_EQ(Read("<!--c--><?p d?><r>\r\n  x&amp;&#65;\r\ny<!--k-->  <![CDATA[<&>]]></r>\n<!--e-->",
                 kStoreFlags, document),
            Outcome{});
  // Each node is written as its type's number, then name and value in brackets, which makes order
  // and content one comparison.
  std::string seen;
  for (XmlNode n = document.Root().FirstChild(); n; n = n.NextSibling()) {
    seen += std::to_string(static_cast<int>(n.Type())) + "[" + std::string(n.Name()) + "|" +
            std::string(n.Value()) + "]";
  }
  // The line end between the root's end tag and the last comment leaves no node.
  EXPECT_EQ(seen, "4[|c]5[p|d]1[r|]4[|e]");
  seen.clear();
  for (XmlNode n = document.DocumentElement().FirstChild(); n; n = n.NextSibling()) {
    seen += std::to_string(static_cast<int>(n.Type())) + "[" + std::string(n.Value()) + "]";
  }
  // The whitespace right after the start tag is dropped although data follows. Plain characters,
  // two references and a line end together make a single text node, with CR LF turned into LF. The
  // two spaces between the comment and the CDATA section make no node.
  EXPECT_EQ(seen, "2[x&A\ny]4[k]3[<&>]");

  XmlDocument after_empty_element;
  ASSERT_EQ(Read("<r><b/>  x</r>", kStoreFlags, after_empty_element), Outcome{});
  // After an empty element, by contrast, the spaces before data belong to the text.
  EXPECT_EQ(LastChild(after_empty_element.DocumentElement()).Value(), "  x");

  XmlDocument preserved;
  // This flag replaces the store's flags here. It turns whitespace between tags into text nodes,
  // so the blank after "<b/>" is the last child, which the default would drop.
  ASSERT_EQ(Read("<r> <b/> </r>", xrfPreserveWhiteSpace, preserved), Outcome{});
  ASSERT_TRUE(preserved.DocumentElement().FirstChild());
  EXPECT_EQ(LastChild(preserved.DocumentElement()).Type(), XmlNodeType::Text);
  EXPECT_EQ(LastChild(preserved.DocumentElement()).Value(), " ");
}

TEST(XmlReader, CommentsMayHoldControlBytesOnlyWithTheirFlag) {
  EXPECT_EQ(Read("<a><!--\x01--></a>", xrfAllowSpecialCharsInComments), Outcome{});
  // The store's flags loosen attribute values only; in a comment the byte at position 8 is still
  // refused.
  EXPECT_EQ(Read("<a><!--\x01--></a>", kStoreFlags), (Outcome{"Invalid character", 1, 8}));
}

TEST(XmlReader, InternalSubsetEntitiesAndDefaults) {
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ENTITY e \"abc\">]><r a=\"x&e;y\"/>"), "xabcy");
  // f is declared after e and is still found, because a reference to an entity waits until e is
  // used. The literal of f is "<&#38;" once its character references are replaced; using it turns
  // "&#38;" into "&", so the whole value is "1<&2".
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ENTITY e \"1&f;2\"><!ENTITY f '&#60;&#38;#38;'>]>"
                           "<r a=\"&e;\"/>"),
            "1<&2");
  // The first declaration of an attribute wins over later ones. #IMPLIED gives b no default.
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ATTLIST r a CDATA 'd' b CDATA #IMPLIED>"
                           "<!ATTLIST r a CDATA 'second'>]><r/>"),
            "d");
  // An attribute written in the tag wins over the declared default, with no duplicate error.
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ATTLIST r a CDATA 'd'>]><r a='mine'/>"), "mine");
  // The text of the parameter entity is itself a declaration, and reading "%p;" puts it in effect.
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ENTITY % p '<!ENTITY e \"pe\">'>%p;]><r a='&e;'/>"),
            "pe");
  // With an external subset named, the undeclared zz is no error: the reference adds nothing, and
  // only the brackets remain.
  EXPECT_EQ(AttributeValue("<!DOCTYPE r SYSTEM 'never-opened.dtd'><r a='[&zz;]'/>"), "[]");

  XmlDocument document;
  ASSERT_EQ(
      Read("<!DOCTYPE r [<!ENTITY e '<b>t</b>&#38;amp;'>]><r>1&e;2</r>", kStoreFlags, document),
      Outcome{});
  std::string seen;
  for (XmlNode n = document.DocumentElement().FirstChild(); n; n = n.NextSibling()) {
    seen += std::string(n.Name()) + "[" + std::string(n.Value()) + "]";
  }
  // An entity can bring elements into the tree. Reading its literal turns "&#38;amp;" into
  // "&amp;", which becomes "&" on use and joins the "2" that follows the reference in one text
  // node.
  EXPECT_EQ(seen, "[1]b[][&2]");
  EXPECT_EQ(document.Root().FirstChild().Type(), XmlNodeType::DocumentType);
  EXPECT_EQ(document.Root().FirstChild().Name(), "r");
}

TEST(XmlReader, EntityErrors) {
  // An error inside an entity's text is reported at the reference in the document: 36 is the "&"
  // of "&e;" behind the 35 bytes before it. An element opened in an entity must end there, and an
  // entity cannot end an element opened outside. An external entity is accepted in content but
  // refused in an attribute value. With standalone='yes' the external subset no longer excuses an
  // undeclared name.
  ExpectOutcomes({
      {"<!DOCTYPE r SYSTEM 'x.dtd'><r a='&zz;'/>", {}},
      {"<?xml version='1.0' standalone='yes'?><!DOCTYPE r SYSTEM 'x.dtd'><r a='&zz;'/>",
       {"Reference to undefined entity 'zz'", 1, 72}},
      {"<!DOCTYPE r [<!ENTITY e '&e;'>]><r>&e;</r>",
       {"Entity 'e' recursively references itself", 1, 36}},
      {"<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r a='&a;'/>",
       {"Entity 'a' recursively references itself", 1, 56}},
      {"<!DOCTYPE r [<!ENTITY % p '%p;'>]><r/>",
       {"PE reference not allowed here in internal subset", 1, 28}},
      {"<!DOCTYPE r [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>]><r>&u;</r>",
       {"Reference to unparsed entity 'u'", 1, 73}},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM 'x.xml'>]><r>&x;</r>", {}},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM 'x.xml'>]><r a='&x;'/>",
       {"External entity reference is not allowed in attribute value", 1, 48}},
      {"<!DOCTYPE r [<!ENTITY e '<b>'>]><r>&e;</b></r>", {"End-tag is missing for 'b'", 1, 36}},
      {"<!DOCTYPE r [<!ENTITY e '</r>'>]><r>&e;",
       {"Unmatching element end tag (expected \"</r>\")", 1, 37}},
      {"<!DOCTYPE r [<!ENTITY e 'a<b'>]><r c='&e;'/>", {}},
  });
  // The last input of the table without the flags: a '<' that comes from an entity counts like one
  // written in the value, and the error points at the reference.
  EXPECT_EQ(Read("<!DOCTYPE r [<!ENTITY e 'a<b'>]><r c='&e;'/>", 0),
            (Outcome{"Character '<' is not allowed in attribute value", 1, 39}));
}

// Only an external subset lets an undeclared name pass; a parameter entity
// that is not read does not.
TEST(XmlReader, UndeclaredEntitiesAfterAnUnreadParameterEntity) {
  // The first three inputs have an internal subset only and fail at the "&" of "&zz;". The last
  // one also names r.dtd, and the same reference passes.
  ExpectOutcomes({
      {"<!DOCTYPE r [<!ENTITY % p SYSTEM 'p.ent'>%p;]><r a='&zz;'/>",
       {"Reference to undefined entity 'zz'", 1, 53}},
      {"<!DOCTYPE r [<!ENTITY % p SYSTEM 'p.ent'>%p;]><r>&zz;</r>",
       {"Reference to undefined entity 'zz'", 1, 50}},
      {"<!DOCTYPE r [ %p; <!ENTITY e 'x'> ]><r>&zz;</r>",
       {"Reference to undefined entity 'zz'", 1, 40}},
      {"<!DOCTYPE r SYSTEM 'r.dtd' [<!ENTITY % p SYSTEM 'p.ent'>%p;]><r>&zz;</r>", {}},
  });
}

// Declarations after a parameter entity that is not read (external or
// undeclared) are kept and used.
TEST(XmlReader, DeclarationsAfterAnUnreadParameterEntity) {
  // In the first subset p is not declared, in the second it is external. The checks then use the
  // entity in an attribute, the default attribute, and the entity in content.
  for (const std::string subset : {" %p; ", "<!ENTITY % p SYSTEM 'p.ent'>%p;"}) {
    XmlDocument document;
    ASSERT_EQ(Read("<!DOCTYPE r [" + subset +
                       "<!ENTITY e 'x'><!ATTLIST r d CDATA 'y'>]>"
                       "<r a='&e;'>&e;</r>",
                   kStoreFlags, document),
              Outcome{})
        << subset;
    EXPECT_EQ(AttributeOf(document, "a"), "x") << subset;
    EXPECT_EQ(AttributeOf(document, "d"), "y") << subset;
    EXPECT_EQ(document.DocumentElement().FirstChild().Value(), "x") << subset;
  }
}

// A reference to a control character in an entity's text is accepted where
// the entity is used, as it is when written there.
TEST(XmlReader, ControlCharacterReferencesInsideEntities) {
  XmlDocument document;
  ASSERT_EQ(Read("<!DOCTYPE r [<!ENTITY e 'a&#1;b&#x1F;'>]><r>&e;</r>", kStoreFlags, document),
            Outcome{});
  // The literal is split because a hex escape takes as many hex digits as follow: "\x01b" would be
  // the single character 0x1B.
  EXPECT_EQ(document.DocumentElement().FirstChild().Value(),
            "a\x01"
            "b\x1F");
  EXPECT_EQ(AttributeValue("<!DOCTYPE r [<!ENTITY e '&#1;'>]><r a='&e;'/>"), "\x01");
  // Without the flags the reference is refused while the declaration is read: 29 is its semicolon
  // inside the literal, well before "&e;" is reached.
  EXPECT_EQ(Read("<!DOCTYPE r [<!ENTITY e '&#1;'>]><r>&e;</r>", 0),
            (Outcome{"Invalid character reference", 1, 29}));
  // A raw control byte in the literal is refused even with the store's flags, which accept the
  // reference to the same character.
  EXPECT_EQ(Read("<!DOCTYPE r [<!ENTITY e '\x01'>]><r>&e;</r>"),
            (Outcome{"Invalid character", 1, 26}));
}

// A character reference in an entity's literal is replaced when the literal
// is read, a control character's as any other: the character then stands in
// CDATA sections, comments and instructions of the replacement text. A
// reference escaped as "&#38;#1;" is what leaves the text "&#1;" there.
TEST(XmlReader, ControlCharacterReferencesInEntityMarkup) {
  // markup becomes the entity's text, and type and value describe the one node it must give. The
  // text is placed between single quotes, so it must not contain one.
  struct MarkupCase {
    std::string markup;
    XmlNodeType type;
    std::string value;
  };
  const MarkupCase cases[] = {
      {"<![CDATA[&#1;&#65;]]>", XmlNodeType::CData,
       "\x01"
       "A"},
      {"<!--&#1;&#65;-->", XmlNodeType::Comment,
       "\x01"
       "A"},
      {"<?p &#1;&#65;?>", XmlNodeType::ProcessingInstruction,
       "\x01"
       "A"},
      {"<![CDATA[&#38;#1;&#38;#65;]]>", XmlNodeType::CData, "&#1;&#65;"},
      {"<!--&#38;#1;-->", XmlNodeType::Comment, "&#1;"},
  };
  // In the escaped rows, reading the literal turns "&#38;" into "&" and leaves "&#1;". CDATA
  // sections and comments do not expand references, so those four characters are the value.
  for (const MarkupCase& c : cases) {
    XmlDocument document;
    ASSERT_EQ(
        Read("<!DOCTYPE r [<!ENTITY e '" + c.markup + "'>]><r>&e;</r>", kStoreFlags, document),
        Outcome{})
        << c.markup;
    const XmlNode node = document.DocumentElement().FirstChild();
    EXPECT_EQ(node.Type(), c.type) << c.markup;
    EXPECT_EQ(node.Value(), c.value) << c.markup;
  }
  // Through a parameter entity that declares the general one.
  XmlDocument document;
  // Here the reference is replaced when the literal of p is read, so the declaration of e, taken
  // from p's text, already holds the control character itself. It must be accepted there.
  ASSERT_EQ(Read("<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e '<![CDATA[&#1;]]>'>\">%p;]><r>&e;</r>",
                 kStoreFlags, document),
            Outcome{});
  EXPECT_EQ(document.DocumentElement().FirstChild().Value(), std::string_view("\x01"));
  // Raw control bytes stay refused in the document's own markup.
  EXPECT_EQ(Read("<r><![CDATA[\x01]]></r>"), (Outcome{"Invalid character", 1, 13}));
}

// "<?xml" followed by a name character starts a processing instruction, not
// the declaration.
TEST(XmlReader, InstructionsWhoseTargetBeginsWithXmlAtTheStart) {
  for (const std::string target : {"xml-stylesheet", "xmlfoo", "xml:x"}) {
    XmlDocument document;
    ASSERT_EQ(Read("<?" + target + " d?><r/>", kStoreFlags, document), Outcome{}) << target;
    const XmlNode first = document.Root().FirstChild();
    EXPECT_EQ(first.Type(), XmlNodeType::ProcessingInstruction) << target;
    EXPECT_EQ(first.Name(), target);
    EXPECT_EQ(first.Value(), "d");
  }
  // Without a name character after "<?xml" the declaration is meant, and it needs whitespace at
  // position 6.
  EXPECT_EQ(Read("<?xml?><r/>"), (Outcome{"Expected whitespace", 1, 6}));
}

// A token cut by the end of an entity's replacement text is read within
// that text's own buffer, never past its sentinel.
TEST(XmlReader, ReplacementTextsEndingInsideATokenAreReadWithinTheirBuffer) {
  // The replacement text stops inside an attribute's name, so "=" is missing. The error is placed
  // at the reference, position 63, not inside the entity.
  ExpectOutcomes({
      {"<!DOCTYPE r [<!ENTITY e '<b aaaaaaaaaaaaaaaaaaaaaaaaaaa'>]><r>&e;</r>",
       {"Expected \"=\"", 1, 63}},
  });
  // The entity's literal below is enclosed in double quotes, so this text uses single ones.
  const std::string tail = "<b a='1' c='2'/>x&amp;y<!--c--><?p d?><![CDATA[z]]>";
  // Tries every prefix, from the empty text to the whole, so that a cut falls at each place in
  // each kind of token.
  for (std::size_t cut = 0; cut <= tail.size(); ++cut) {
    const std::string text = tail.substr(0, cut);
    XmlDocument inline_document;
    const Outcome inline_outcome = Read("<r>" + text + "</r>", kStoreFlags, inline_document);
    const Outcome entity_outcome = Read("<!DOCTYPE r [<!ENTITY e \"" + text + "\">]><r>&e;</r>");
    // Only acceptance is compared. Messages and positions may differ, since a cut text meets the
    // end of the entity in one case and "</r>" in the other.
    EXPECT_EQ(inline_outcome == Outcome{}, entity_outcome == Outcome{}) << "text: " << text;
  }
}

// The duplicate check of a tag's attribute names, around the count where
// it leaves the scan for a set, and for declared defaults.
TEST(XmlReader, DuplicateAttributesAmongMany) {
  // Runs to three times the limit, so counts below, at and above the change of method are tried.
  for (int count = 1; count <= 3 * static_cast<int>(XmlAttributeNames::kScanLimit); ++count) {
    std::string tag = "<r";
    for (int i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "=''";
    EXPECT_EQ(Read(tag + "/>"), Outcome{}) << count;
    // Repeats the first, a middle and the last name, so that a check that misses either end of the
    // names is noticed.
    for (int first : {0, count / 2, count - 1}) {
      const std::string name = "a" + std::to_string(first);
      // The added space is at tag.size() + 1 and the repeated name one further.
      EXPECT_EQ(Read(tag + " " + name + "='x'/>"),
                (Outcome{"Duplicate attribute", 1, static_cast<std::int64_t>(tag.size() + 2)}))
          << count << " attributes, again " << name;
    }
  }
  std::string declarations = "<!DOCTYPE r [<!ATTLIST r";
  std::string present;
  for (int i = 0; i < 40; ++i) {
    declarations += " d" + std::to_string(i) + " CDATA 'v" + std::to_string(i) + "'";
    // Every third attribute, 14 of the 40, is written in the tag; the other 26 must come from the
    // defaults.
    if (i % 3 == 0) present += " d" + std::to_string(i) + "='own'";
  }
  XmlDocument document;
  ASSERT_EQ(Read(declarations + ">]><r" + present + "/>", kStoreFlags, document), Outcome{});
  const std::string seen = testing_files::AttributesOf(document.DocumentElement());
  // Each attribute adds one semicolon, so 40 means that no default was left out or added beside an
  // attribute already present.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), ';'), 40);
  // The semicolon in front makes the match start at a whole name.
  EXPECT_NE(seen.find(";d3=own;"), std::string::npos) << seen;
  EXPECT_NE(seen.find(";d4=v4;"), std::string::npos) << seen;
}

// Text outside the root element is scanned, not kept; its error stays where
// it was: at the text's start, or at an ampersand met first.
TEST(XmlReader, LongTextOutsideTheRoot) {
  const std::string line = "1,2,3,4\r\n";
  std::string text;
  // 90000 bytes, so the text runs over many refills before its end is known, and its start must
  // still be the place reported.
  for (int i = 0; i < 10000; ++i) text += line;
  ExpectOutcomes({
      {text, {"Illegal at document level", 1, 1}},
      {"\r\n  " + text + "<r/>", {"Illegal at document level", 1, 1}},
      {text + "x&amp;", {"Illegal at document level", 10001, 2}},
      {"<r/>\r\n" + text, {"Illegal at document level", 1, 5}},
      {text + "\x01", {"Invalid character", 10001, 1}},
  });
}

TEST(XmlReader, InternalSubsetSyntax) {
  // The first input uses the kinds of declaration together and must pass; each later one breaks a
  // single rule. In "(a|b,c)" the comma at 30 is refused because a group keeps to one separator.
  // "(#PCDATA|a)" needs a "*" after it, missed at 37. A declaration that begins inside a parameter
  // entity must also end there.
  ExpectOutcomes({
      {"<!DOCTYPE r PUBLIC '-//A//B' 's' [<!ELEMENT r (a|(b,c)*)+><!ELEMENT a (#PCDATA|b)*>"
       "<!ELEMENT b EMPTY><!ELEMENT c ANY><!ATTLIST r x (p|q) 'p' y NOTATION (n) #REQUIRED "
       "z ID #IMPLIED w CDATA #FIXED 'w'><!NOTATION n PUBLIC 'n'><!-- c --><?pi d?>]><r/>",
       {}},
      {"<!DOCTYPE r [<!ELEMENT r (a|b,c)>]><r/>", {"Expected pipe or comma delimiter", 1, 30}},
      {"<!DOCTYPE r [<!ELEMENT r (#PCDATA|a)>]><r/>", {"Invalid content specification", 1, 37}},
      {"<!DOCTYPE r [<!ELEMENT r EMPTIES>]><r/>", {"Invalid content specification", 1, 33}},
      {"<!DOCTYPE r [<!ELEMENT r (%p;)>]><r/>",
       {"PE reference not allowed here in internal subset", 1, 27}},
      {"<!DOCTYPE r [<!ATTLIST r a STRING #IMPLIED>]><r/>",
       {"Illegal attribute type for 'a'", 1, 28}},
      {"<!DOCTYPE r [<!ATTLIST r a CDATA '<'>]><r/>",
       {"Character '<' is not allowed in attribute value", 1, 35}},
      {"<!DOCTYPE r [<!ENTITY e>]><r/>", {"Expected whitespace", 1, 24}},
      {"<!DOCTYPE r [<!ENTITY e x>]><r/>", {"Expected entity value or external ID", 1, 25}},
      {"<!DOCTYPE r [<!NOTATION n 'x'>]><r/>", {"Expected external or public ID", 1, 27}},
      {"<!DOCTYPE r [<![INCLUDE[]]>]><r/>",
       {"Conditional sections are not allowed in internal subset", 1, 14}},
      {"<!DOCTYPE r [<!FOO r>]><r/>", {"Illegal markup declaration", 1, 14}},
      {"<!DOCTYPE r [ x ]><r/>", {"Illegal character in DTD", 1, 15}},
      {"<!DOCTYPE r PUBLIC 'a{b' 's'><r/>", {"Illegal Public ID literal", 1, 22}},
      {"<!DOCTYPE r [<!ENTITY % p '<!ELEMENT r'> %p; ANY>]><r/>",
       {"Parameter entities must be properly nested", 1, 42}},
      {"<!DOCTYPE r [<!ELEMENT r ANY>", {"Expected \"]\"", 1, 30}},
      {"<!DOCTYPE r SYSTEM 'x><r/>", {"Literal has no closing quote", 1, 21}},
  });
}

TEST(XmlReader, EntityExpansionIsBounded) {
  std::string dtd = "<!DOCTYPE r [<!ENTITY e0 '" + std::string(1000, 'x') + "'>";
  // Each level refers ten times to the one below, so e8 stands for 10^8 copies of 1000 bytes, from
  // a document of under 2 KB.
  for (int i = 1; i <= 8; ++i) {
    std::string previous = "&e" + std::to_string(i - 1) + ";";
    std::string ten;
    for (int k = 0; k < 10; ++k) ten += previous;
    dtd += "<!ENTITY e" + std::to_string(i) + " '" + ten + "'>";
  }
  dtd += "]>";
  Outcome outcome = Read(dtd + "<r>\n&e8;</r>");
  EXPECT_EQ(outcome, (Outcome{"Entity expansion limit exceeded", 2, 1}));
  // Expansion within both limits is fine.
  EXPECT_EQ(Read(dtd + "<r>&e3;</r>"), Outcome{});
}

// Nodes and attributes count against the budgets, wherever they come from:
// amplifiers fail early, with the expansion message where entities do it,
// plain files read.
TEST(XmlReader, WhatADocumentBuildsIsBounded) {
  std::string defaults = "<!DOCTYPE r [<!ATTLIST a";
  for (int i = 0; i < 100; ++i) defaults += " d" + std::to_string(i) + " CDATA 'v'";
  defaults += ">]>\n<r>";
  // The 10000 tags are 40000 bytes but ask for 100 default attributes each, a million in total. No
  // entity is involved, so the message is the one about tree memory.
  for (int i = 0; i < 10000; ++i) defaults += "<a/>";
  const Outcome many_defaults = Read(defaults + "</r>");
  EXPECT_EQ(many_defaults.description, "Document too costly to read: tree memory limit exceeded");
  EXPECT_EQ(many_defaults.line, 2);

  std::string tree = "<!DOCTYPE r [<!ENTITY e0 '<a/><a/><a/><a/><a/><a/><a/><a/><a/><a/>'>";
  // e5 stands for 10^5 copies of ten elements, a million nodes from one reference.
  for (int i = 1; i <= 5; ++i) {
    std::string ten;
    for (int k = 0; k < 10; ++k) ten += "&e" + std::to_string(i - 1) + ";";
    tree += "<!ENTITY e" + std::to_string(i) + " '" + ten + "'>";
  }
  tree += "]>\n<r>&e5;</r>";
  EXPECT_EQ(Read(tree), (Outcome{"Entity expansion limit exceeded", 2, 4}));

  // Many nodes alone are no reason to refuse: 400000 elements with an attribute each take 3.6 MB
  // of input, and the allowance grows with the bytes read.
  std::string plain = "<r>";
  for (int i = 0; i < 400000; ++i) plain += "<a b=''/>";
  EXPECT_EQ(Read(plain + "</r>"), Outcome{});
}

// Whitespace after an end tag is scanned without being kept, yet a text
// that goes on with data keeps all of it, in any mix and length.
TEST(XmlReader, WhitespaceBetweenElementsIsDroppedAndBeforeDataKept) {
  std::string mixed;
  // The mix starts with a CR LF and has another at every seventh piece; the expected text has a
  // single LF in their places.
  for (int i = 0; i < 2000; ++i) mixed += i % 7 ? " \t" : "\r\n";
  std::string expected_mixed;
  for (int i = 0; i < 2000; ++i) expected_mixed += i % 7 ? " \t" : "\n";
  const std::string spaces(10000, ' ');
  struct TextCase {
    std::string input;
    std::string last_text;  // "" when the root's last child is no text
  };
  // The last two inputs take their whitespace from an entity. It must be treated like whitespace
  // written in place: kept before the x, dropped before the tag.
  const std::vector<TextCase> cases = {
      {"<r><b/></r>", ""},
      {"<r><b></b>" + spaces + "<c/>" + spaces + "</r>", ""},
      {"<r><b></b>" + mixed + "<c/>\n</r>", ""},
      {"<r><b></b>" + spaces + "x</r>", spaces + "x"},
      {"<r><b></b>" + mixed + "x</r>", expected_mixed + "x"},
      {"<r><b></b>  &amp;</r>", "  &"},
      {"<!DOCTYPE r [<!ENTITY s ' \t'>]><r><b/>&s;x</r>", " \tx"},
      {"<!DOCTYPE r [<!ENTITY s ' \t'>]><r><b/>&s;<c/></r>", ""},
  };
  for (const TextCase& c : cases) {
    XmlDocument document;
    ASSERT_EQ(Read(c.input, kStoreFlags, document), Outcome{}) << c.input.substr(0, 60);
    int texts = 0;
    for (XmlNode n = document.DocumentElement().FirstChild(); n; n = n.NextSibling()) {
      // The comparison counts as 1 or 0, so this adds up the text nodes.
      texts += n.Type() == XmlNodeType::Text;
    }
    const XmlNode last = LastChild(document.DocumentElement());
    const bool is_text = last.Type() == XmlNodeType::Text;
    // Counting them also catches a dropped run that left an empty node, or a kept one that was
    // split in two.
    EXPECT_EQ(texts, c.last_text.empty() ? 0 : 1) << c.input.substr(0, 60);
    EXPECT_EQ(is_text ? std::string(last.Value()) : "", c.last_text) << c.input.substr(0, 60);
  }
}

// A reader or destructor that called itself once per level would use up the stack at this depth.
TEST(XmlReader, AMillionNestedElementsReadAndFreeWithoutRecursion) {
  const int depth = 1000000;
  std::string bytes;
  // A level takes three bytes for its start tag and four for its end tag.
  bytes.reserve(depth * 7 + 10);
  for (int i = 0; i < depth; ++i) bytes += "<a>";
  for (int i = 0; i < depth; ++i) bytes += "</a>";
  auto document = std::make_unique<XmlDocument>();
  ASSERT_EQ(Read(bytes, kStoreFlags, *document), Outcome{});
  int levels = 0;
  // A loop and not a helper that calls itself, for the same reason.
  for (XmlNode n = document->DocumentElement(); n; n = n.FirstChild()) ++levels;
  EXPECT_EQ(levels, depth);
  // Frees the tree here, inside the test, so that destroying the deep tree is part of what is
  // checked.
  document.reset();
}

}  // namespace
}  // namespace mf
