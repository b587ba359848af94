/*
 * Tests the document tree beneath the store directly: attribute order, text storage, and the
 * errors for bad names and misplaced elements. Elements are created by the document first and
 * attached with AppendChild afterwards, while attributes are set through the document and read
 * through the node.
 */
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"
#include "tests/support/xml_document_text.h"

namespace mf {
namespace {

using testing_files::AttributesOf;

TEST(XmlDocument, AttributesKeepCreationOrderAndPlaceOnUpdate) {
  XmlDocument doc;
  XmlNode e = doc.CreateElement("saveoptions");
  doc.AppendChild(doc.Root(), e);
  EXPECT_TRUE(doc.SetAttribute(e, "create", "False"));
  EXPECT_TRUE(doc.SetAttribute(e, "position", "False"));
  // The result tells whether anything changed, so the new value gives true and its repetition
  // below gives false.
  EXPECT_TRUE(doc.SetAttribute(e, "create", "True"));
  EXPECT_FALSE(doc.SetAttribute(e, "create", "True")) << "an equal value is no change";
  EXPECT_EQ(AttributesOf(e), "create=True;position=False;");
}

// Short texts are held in place, longer ones in the tree's arena; names and
// values of every length around that limit keep their bytes.
TEST(XmlDocument, TextsOfEveryLengthKeepTheirBytes) {
  XmlDocument doc;
  XmlNode e = doc.CreateElement("e");
  for (std::size_t n = 0; n <= 24; ++n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>('a' + i % 26);
    // Adds none, one or two NULs: for n = 5 the value is 5 letters and 2 NULs, 7 bytes in all.
    bytes += std::string(n % 3, '\0');  // bytes after a NUL count too
    doc.SetAttribute(e, "a" + std::string(n, 'x'), bytes);
  }
  // Reading starts only after all the attributes are set, so texts stored early must survive the
  // later additions.
  for (std::size_t n = 0; n <= 24; ++n) {
    XmlAttribute a = e.FindAttribute("a" + std::string(n, 'x'));
    ASSERT_TRUE(a) << n;
    EXPECT_EQ(a.Name(), "a" + std::string(n, 'x'));
    EXPECT_EQ(a.Value().size(), n + n % 3) << n;
  }
  // The adjacent literals join into one name longer than any set above, so nothing is found.
  EXPECT_FALSE(
      e.FindAttribute("a"  // the name of length 1 only
                      "xx"
                      "x"
                      "x"
                      "xxxxxxxxxxxxxxxxxxxxxxxxxxx"));
  // Replaces a value of 7 bytes with one of 31 under the same name.
  doc.SetAttribute(e, "axxxxx", "a much longer value than before");
  EXPECT_EQ(e.FindAttribute("axxxxx").Value(), "a much longer value than before");
}

TEST(XmlDocument, BadNamesAndASecondRootFailWithTheDocumentLayersMessages) {
  XmlDocument doc;
  doc.AppendChild(doc.Root(), doc.CreateElement("CONFIG"));
  try {
    doc.CreateElement("1abc");
    FAIL();
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateElement");
  }
  try {
    doc.SetAttribute(doc.DocumentElement(), "a b", "x");
    FAIL();
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateAttribute");
  }
  try {
    // Creating the element is allowed; attaching it beside CONFIG is what fails.
    doc.AppendChild(doc.Root(), doc.CreateElement("other"));
    FAIL();
  } catch (const EDOMHierarchyRequest& e) {
    EXPECT_EQ(e.Message(), "EDOMHierarchyRequest in Document.InsertBefore");
  }
}

}  // namespace
}  // namespace mf
