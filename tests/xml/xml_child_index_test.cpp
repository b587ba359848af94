#include "xml/xml_child_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace mf {
namespace {

// Names that repeat, share prefixes and numbers, and differ in one byte.
std::string RandomName(std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> small(0, 300);
  switch (kind(random)) {
    case 0:
      return "cell" + std::to_string(std::uniform_int_distribution<int>(0, 2000000000)(random));
    case 1:
      return "cell0" + std::to_string(small(random));
    case 2:
      return "cell" + std::to_string(small(random)) + "x";
    case 3:
      return "row" + std::to_string(small(random));
    case 4:
      return "cell12345678901";
    case 5:
      return "c" + std::to_string(small(random) % 20);
    default:
      return "cell" + std::to_string(small(random));
  }
}

// Every lookup agrees with a first-of-each-name map, whether the index grew
// child by child or was built over existing children.
TEST(XmlChildIndex, FindsTheFirstChildOfEachNameLikeALinearScan) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    XmlDocument doc;
    XmlNode parent = doc.CreateElement("cells");
    XmlChildIndex index(parent);
    std::map<std::string, XmlNode> first;
    for (int i = 0; i < 3000; ++i) {
      const std::string name = RandomName(random);
      const XmlNode found = index.Find(name);
      auto expected = first.find(name);
      ASSERT_EQ(found, expected == first.end() ? XmlNode() : expected->second)
          << "seed " << seed << " step " << i << " " << name;
      // Duplicates are appended and recorded too, as a file may hold them.
      XmlNode child = doc.CreateElement(name);
      doc.AppendChild(parent, child);
      index.Add(child);
      first.emplace(name, child);
    }
    XmlChildIndex rebuilt(parent);
    for (const auto& [name, node] : first) {
      ASSERT_EQ(index.Find(name), node) << name;
      ASSERT_EQ(rebuilt.Find(name), node) << name;
    }
    for (const char* absent : {"cell", "cell0", "cell999999999", "other", "cell1y"}) {
      if (!first.count(absent)) {
        EXPECT_FALSE(index.Find(absent)) << absent;
      }
    }
  }
}

}  // namespace
}  // namespace mf
