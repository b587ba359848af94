/*
 * Builds small documents through XmlDocument and checks attribute order after an update, texts on
 * both sides of the in-node storage limit, the messages for refused names and a second root, and
 * the release of a very deep tree. Each test makes its own document, so no state passes between
 * them.
 */
#include "xml/dom.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"

namespace mf {
namespace {

TEST(XmlDom, AttributesKeepCreationOrderAndPlaceOnUpdate) {
  XmlDocument doc;
  XmlNode* e = doc.CreateElement("saveoptions");
  doc.AppendChild(doc.Root(), e);
  doc.SetAttribute(*e, "create", "False");
  doc.SetAttribute(*e, "position", "False");
  doc.SetAttribute(*e, "create", "True");
  std::string order;
  for (XmlAttribute* a = e->first_attribute; a; a = a->next) {
    order += std::string(a->name) + "=" + std::string(a->value) + ";";
  }
  EXPECT_EQ(order, "create=True;position=False;");
}

// Texts up to 11 bytes live inside the node, longer ones in the arena.
TEST(XmlDom, TextsOfEveryLengthKeepTheirBytes) {
  XmlDocument doc;
  XmlNode* e = doc.CreateElement("e");
  // With n % 3 NULs added, the sizes fall on both sides of the 11-byte limit: n = 10 gives 11
  // bytes, n = 11 gives 13.
  for (std::size_t n = 0; n <= 24; ++n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>('a' + i % 26);
    bytes += std::string(n % 3, '\0');  // bytes after a NUL count too
    const XmlText text(bytes);
    EXPECT_EQ(text.View(), bytes) << n;
    // A copy in another buffer makes equality depend on the bytes, not on their address.
    std::string other_buffer = bytes;
    EXPECT_TRUE(XmlText(other_buffer) == text) << n;
    if (n > 0) {
      EXPECT_FALSE(XmlText(bytes.substr(1)) == text) << n;
    }
    doc.SetAttribute(*e, "a" + std::to_string(n), bytes);
  }
  for (std::size_t n = 0; n <= 24; ++n) {
    XmlAttribute* a = e->FindAttribute("a" + std::to_string(n));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value.size(), n + n % 3) << n;
  }
  // a5 held 5 + 2 = 7 bytes, so this update takes a text from inside the node to the arena.
  doc.SetAttribute(*e, "a5", "a much longer value than before");
  EXPECT_EQ(e->FindAttribute("a5")->value, "a much longer value than before");
}

TEST(XmlDom, BadNamesAndASecondRootFailWithTheDocumentLayersMessages) {
  XmlDocument doc;
  doc.AppendChild(doc.Root(), doc.CreateElement("CONFIG"));
  try {
    doc.CreateElement("1abc");
    FAIL();
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateElement");
  }
  try {
    doc.SetAttribute(*doc.DocumentElement(), "a b", "x");
    FAIL();
  } catch (const EDOMError& e) {
    EXPECT_EQ(e.Message(), "EDOMError in DOMDocument.CreateAttribute");
  }
  try {
    doc.AppendChild(doc.Root(), doc.CreateElement("other"));
    FAIL();
  } catch (const EDOMHierarchyRequest& e) {
    EXPECT_EQ(e.Message(), "EDOMHierarchyRequest in Document.InsertBefore");
  }
}

TEST(XmlDom, AMillionDeepTreeIsFreedWithoutRecursion) {
  auto doc = std::make_unique<XmlDocument>();
  XmlNode* parent = &doc->Root();
  // A release that called itself once per level would run out of stack at this depth.
  for (int i = 0; i < 1000000; ++i) {
    XmlNode* child = doc->NewNode(XmlNodeType::Element);
    child->name = "a";
    parent->AppendChildUnchecked(child);
    parent = child;
  }
  EXPECT_EQ(parent->parent->parent->name, "a");
  doc.reset();
}

}  // namespace
}  // namespace mf
