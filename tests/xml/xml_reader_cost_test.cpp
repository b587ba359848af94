// The reader's cost model, proven by counting: for every hostile family and
// random mixtures of them, at three sizes, the read ends with the tree or a
// limit's message, and the bytes its tree holds (counted by the tree's
// arenas, not by the reader's charges) stay within their linear budget. The
// work budget has no such outside count here: the budget benchmark measures
// the time and heap each family really takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "tests/xml/hostile_xml_families.h"
#include "tests/xml/property_seeds.h"
#include "xml/xml_reader.h"

namespace mf {
namespace {

constexpr TXMLReaderFlags kStoreFlags =
    xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue;

struct Read {
  std::string outcome;  // "tree" or the reader's description
  XmlReadCost cost;
};

Read ReadCounted(const std::string& bytes) {
  Read read;
  std::istringstream stream(bytes);
  XmlDocument document;
  try {
    ReadXMLFile(document, stream, "stream:", kStoreFlags, &read.cost);
    read.outcome = "tree";
  } catch (const EXMLReadError& e) {
    read.outcome = e.ErrorMessage();
  }
  return read;
}

void ExpectWithinBudgets(const std::string& what, const std::string& bytes, bool reads) {
  static const std::set<std::string> kEndings = {
      "tree", "Entity expansion limit exceeded", "Document too costly to read: work limit exceeded",
      "Document too costly to read: tree memory limit exceeded"};
  const Read read = ReadCounted(bytes);
  const XmlReadCost& cost = read.cost;
  EXPECT_TRUE(kEndings.count(read.outcome)) << what << ": " << read.outcome;
  if (reads) {
    EXPECT_EQ(read.outcome, "tree") << what;
  }
  EXPECT_GT(cost.bytes_read, 0) << what;
  EXPECT_LE(cost.tree_bytes, XmlReadCost::TreeLimit(cost.bytes_read)) << what;
}

// The sizes of the families: 256 KiB, 1 MiB and 4 MiB in optimised builds,
// where they take a second; the smallest alone under the sanitizers, unless
// MF_LARGE_COST_TESTS is set.
std::vector<std::size_t> Sizes() {
  std::vector<std::size_t> sizes = {std::size_t{256} << 10};
  bool all = std::getenv("MF_LARGE_COST_TESTS") != nullptr;
#if defined(NDEBUG)
  all = true;
#endif
  if (all) sizes.insert(sizes.end(), {std::size_t{1} << 20, std::size_t{4} << 20});
  return sizes;
}

TEST(XmlReaderCost, EveryFamilyStaysWithinBothBudgets) {
  for (const std::size_t size : Sizes()) {
    for (const hostile_xml::Family& family : hostile_xml::Families()) {
      ExpectWithinBudgets(family.name + (" at " + std::to_string(size)), family.generate(size),
                          size <= family.reads_up_to);
    }
  }
}

// One document mixing the families' pieces in a random order: their
// declarations together, then tags, whitespace, references and nesting.
std::string Mixture(testing_seeds::Random& random, std::size_t size) {
  using hostile_xml::Repeat;
  std::string dtd = "<!DOCTYPE CONFIG [<!ENTITY z ''><!ENTITY y '" + Repeat("&z;", 1000) +
                    "'><!ENTITY t '" + std::string(4000, 'x') + "'><!ENTITY e0 '" +
                    Repeat("<a/>", 100) + "'>";
  for (int level = 1; level <= 4; ++level) {
    dtd += "<!ENTITY e" + std::to_string(level) + " '" +
           Repeat("&e" + std::to_string(level - 1) + ";", 10) + "'>";
  }
  dtd += "<!ATTLIST a";
  const std::size_t declarations = 1 + random.Next() % 200;
  for (std::size_t i = 0; i < declarations; ++i) {
    dtd += " d" + std::to_string(i) + (random.Next() % 2 ? " CDATA 'v'" : " ID #IMPLIED");
  }
  std::string body;
  std::size_t open = 0;
  while (dtd.size() + body.size() < size) {
    const std::size_t count = 1 + random.Next() % 2000;
    switch (random.Next() % 8) {
      case 0:
        body += Repeat("<a/>", count);
        break;
      case 1:
        body += Repeat(" \t", count);
        break;
      case 2:
        body += Repeat("&y;", count);
        break;
      case 3:
        body += "<b c=\"" + Repeat("&t;", count) + "\"/>";
        break;
      case 4:
        body += Repeat("<n>", count);
        open += count;
        break;
      case 5:
        body += "&e" + std::to_string(random.Next() % 5) + ";";
        break;
      case 6:
        body += "<a/>\n" + Repeat(" \r\n", count);
        break;
      default:
        body += "text" + Repeat("&t;", count % 50);
        break;
    }
  }
  return dtd + ">]><CONFIG>" + body + Repeat("</n>", open) + "</CONFIG>";
}

TEST(XmlReaderCost, RandomMixturesStayWithinBothBudgets) {
  for (const std::uint64_t seed : testing_seeds::Seeds(3)) {
    testing_seeds::Random random(seed);
    for (const std::size_t size : Sizes()) {
      ExpectWithinBudgets("mixture, seed " + std::to_string(seed) + " at " + std::to_string(size),
                          Mixture(random, size), false);
    }
  }
}

}  // namespace
}  // namespace mf
