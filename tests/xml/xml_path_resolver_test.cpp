#include "xml/xml_path_resolver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "xml/xml_document.h"
#include "xml/xml_tree.h"

namespace mf {
namespace {

// Takes element out of its parent's children, as a delete of the store would.
void Unlink(XmlNode element) {
  xml_tree::Node* node = xml_tree::Access::RecordOf(element);
  xml_tree::Node* parent = node->parent;
  xml_tree::Node* previous = nullptr;
  for (xml_tree::Node* n = parent->first_child; n != node; n = n->next_sibling) previous = n;
  (previous ? previous->next_sibling : parent->first_child) = node->next_sibling;
  if (parent->last_child == node) parent->last_child = previous;
  node->parent = nullptr;
  node->next_sibling = nullptr;
}

// The element a path names, child by child from the root, first of each name.
XmlNode PlainLookup(const XmlDocument& document, const std::string& path) {
  XmlNode element = document.Root().FindChildElement("CONFIG");
  std::size_t start = 0;
  while (element && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    element = element.FindChildElement(path.substr(start, end - start));
    start = end + 1;
  }
  return element;
}

std::string RandomPath(std::mt19937& random) {
  static const std::vector<std::string> parts = {"a", "b", "cell1", "cell12", "c"};
  std::string path = parts[random() % parts.size()];
  for (unsigned depth = random() % 4; depth > 0; --depth)
    path += "/" + parts[random() % parts.size()];
  return path;
}

// Lookups, creations and deletes in random order agree with a search from
// the root; every delete forgets its element first.
TEST(XmlPathResolver, ForgottenElementsAreNeverFoundAgain) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    XmlDocument document;
    document.AppendChild(document.Root(), document.CreateElement("CONFIG"));
    XmlPathResolver resolver;
    resolver.Reset(&document);
    for (int step = 0; step < 400; ++step) {
      const std::string path = RandomPath(random);
      const unsigned kind = random() % 4;
      if (kind == 0) {
        const XmlNode element = PlainLookup(document, path);
        if (!element) continue;
        resolver.Forget(element);
        Unlink(element);
      } else if (kind == 1) {
        const XmlNode expected = PlainLookup(document, path);
        ASSERT_EQ(resolver.Resolve(path, false), expected) << "seed " << seed << " step " << step;
      } else {
        const XmlNode created = resolver.Resolve(path, true);
        ASSERT_TRUE(created);
        ASSERT_EQ(created, PlainLookup(document, path)) << "seed " << seed << " step " << step;
      }
    }
  }
}

// Names that repeat, share prefixes and numbers, and differ in one byte.
std::string RandomName(std::mt19937& random) {
  const int small = static_cast<int>(random() % 301);
  switch (random() % 8) {
    case 0:
      return "cell" + std::to_string(random() % 2000000000);
    case 1:
      return "cell0" + std::to_string(small);
    case 2:
      return "cell" + std::to_string(small) + "x";
    case 3:
      return "c" + std::to_string(small % 20);
    default:
      return "cell" + std::to_string(small);
  }
}

// A parent whose children a file gave, duplicates included: each name finds
// the first child of that name, before and after children are created.
TEST(XmlPathResolver, FindsTheFirstChildOfEachNameLikeALinearScan) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    std::mt19937 random(seed);
    XmlDocument document;
    const XmlNode root = document.CreateElement("CONFIG");
    document.AppendChild(document.Root(), root);
    const XmlNode cells = document.CreateElement("cells");
    document.AppendChild(root, cells);
    for (int i = 0; i < 2000; ++i) {
      document.AppendChild(cells, document.CreateElement(RandomName(random)));
    }
    XmlPathResolver resolver;
    resolver.Reset(&document);
    for (int step = 0; step < 4000; ++step) {
      const std::string path = "cells/" + RandomName(random);
      const XmlNode expected = PlainLookup(document, path);
      ASSERT_EQ(resolver.Resolve(path, false), expected) << "seed " << seed << " " << path;
      if (step % 2) {
        const XmlNode created = resolver.Resolve(path, true);
        ASSERT_EQ(created, PlainLookup(document, path)) << path;
      }
    }
  }
}

// Forgetting the root forgets the store until it starts over.
TEST(XmlPathResolver, ForgettingTheRootFindsNothingUntilReset) {
  XmlDocument document;
  document.AppendChild(document.Root(), document.CreateElement("CONFIG"));
  XmlPathResolver resolver;
  resolver.Reset(&document);
  const XmlNode cell = resolver.Resolve("cells/cell1", true);
  resolver.Forget(document.DocumentElement());
  EXPECT_FALSE(resolver.Resolve("cells/cell1", false));
  resolver.Reset(&document);
  EXPECT_EQ(resolver.Resolve("cells/cell1", false), cell);
}

}  // namespace
}  // namespace mf
