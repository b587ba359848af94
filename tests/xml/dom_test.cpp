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
