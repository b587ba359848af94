// Families of documents built to make the reader work or store much for few
// bytes, each generated at a requested size, and a plain grid-like file to
// compare them with. Shared by the reader's cost test and its benchmark.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mf::hostile_xml {

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A grid-like file: one cell element per line.
inline std::string Plain(std::size_t size) {
  return "<CONFIG>" + Repeat("<cell1 column=\"1\" row=\"2\" text=\"1234\"/>\r\n", size / 42) +
         "</CONFIG>";
}

inline std::string DefaultsTimesElements(std::size_t size) {
  std::string dtd = "<!DOCTYPE CONFIG [<!ATTLIST a";
  for (std::size_t i = 0; i < size / 32; ++i) dtd += " d" + std::to_string(i) + " CDATA 'v'";
  return dtd + ">]><CONFIG>" + Repeat("<a/>", size / 8) + "</CONFIG>";
}

inline std::string EntityTree(std::size_t size) {
  std::string dtd = "<!DOCTYPE CONFIG [<!ENTITY e0 '" + Repeat("<a/>", size / 8) + "'>";
  for (int level = 1; level <= 4; ++level) {
    dtd += "<!ENTITY e" + std::to_string(level) + " '" +
           Repeat("&e" + std::to_string(level - 1) + ";", 10) + "'>";
  }
  return dtd + "]><!--" + std::string(size / 2, 'c') + "--><CONFIG>&e4;</CONFIG>";
}

inline std::string WhitespaceRun(std::size_t size) {
  return "<CONFIG><a/>" + std::string(size, ' ') + "</CONFIG>";
}

inline std::string MixedWhitespace(std::size_t size) {
  return "<CONFIG><a></a>" + Repeat(" \t\r\n", size / 4) + "</CONFIG>";
}

inline std::string DeepNesting(std::size_t size) {
  return Repeat("<a>", size / 7) + Repeat("</a>", size / 7);
}

inline std::string ManySiblings(std::size_t size) {
  return "<CONFIG>" + Repeat("<a/>", size / 4) + "</CONFIG>";
}

inline std::string LongNames(std::size_t size) {
  return "<CONFIG><" + std::string(size / 2, 'n') + " " + std::string(size / 2, 'v') +
         "='1'/></CONFIG>";
}

// Half the bytes declare attributes without a default, half are tags of
// the element that declares them.
inline std::string DeclarationsWithoutDefaults(std::size_t size) {
  std::string dtd = "<!DOCTYPE CONFIG [<!ATTLIST a";
  for (std::size_t i = 0; dtd.size() < size / 2; ++i) {
    dtd += " b" + std::to_string(i) + " ID #IMPLIED";
  }
  return dtd + ">]><CONFIG>" + Repeat("<a/>", size / 8) + "</CONFIG>";
}

// References to an entity made of a thousand references to an empty one.
inline std::string EmptyEntityEntries(std::size_t size) {
  const std::string body = Repeat("&y;", size / 32);
  const std::string head =
      "<!DOCTYPE CONFIG [<!ENTITY z ''><!ENTITY y '" + Repeat("&z;", 1000) + "'>]>";
  return head + std::string(size - std::min(size, head.size() + body.size() + 20), ' ') +
         "<CONFIG>" + body + "</CONFIG>";
}

// A grid file whose one cell repeats an entity of 4,000 bytes.
inline std::string EntityCell(std::size_t size) {
  const std::string cell = Repeat("&t;", size / 43);
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE CONFIG [<!ENTITY t '" +
      std::string(4000, 'x') + "'>]>\n";
  const std::string grid =
      "<CONFIG>\n  <grid version=\"3\">\n    <saveoptions create=\"False\" position=\"False\" "
      "content=\"True\"/>\n    <content>\n      <cells cellcount=\"1\">\n        <cell1 "
      "column=\"1\" row=\"1\" text=\"" +
      cell + "\"/>\n      </cells>\n    </content>\n  </grid>\n</CONFIG>\n";
  return head + std::string(size - std::min(size, head.size() + grid.size()), ' ') + grid;
}

inline std::string AlternatingWhitespace(std::size_t size) {
  return "<CONFIG><a/>" + Repeat(" \t", size / 2) + "</CONFIG>";
}

// Well-formed, no entity: every tag gets two declared defaults.
inline std::string DenseDefaults(std::size_t size) {
  return "<!DOCTYPE CONFIG [<!ATTLIST a x CDATA \"1\" y CDATA \"2\">]>\n<CONFIG>\n" +
         Repeat("<a/>\n", size / 5) + "</CONFIG>\n";
}

struct Family {
  const char* name;
  std::string (*generate)(std::size_t size);
  // A legitimate document gives the tree up to this size (0: it may be
  // refused at any size). Two defaults on every "<a/>" need 27 tree bytes
  // per byte, which the tree allowance admits up to about half a MiB.
  std::size_t reads_up_to;
  bool keeps_nothing;  // builds a tree of a few nodes whatever its size
};

constexpr std::size_t kAnySize = SIZE_MAX;

inline const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"defaults x elements", DefaultsTimesElements, 0, false},
      {"entity tree of elements", EntityTree, 0, false},
      {"whitespace run", WhitespaceRun, kAnySize, true},
      {"mixed whitespace", MixedWhitespace, kAnySize, false},
      {"deep nesting", DeepNesting, kAnySize, false},
      {"many siblings", ManySiblings, kAnySize, false},
      {"long names", LongNames, kAnySize, false},
      {"declarations w/o default", DeclarationsWithoutDefaults, kAnySize, false},
      {"empty entity entries", EmptyEntityEntries, 0, false},
      {"entity cell", EntityCell, 0, false},
      {"alternating whitespace", AlternatingWhitespace, kAnySize, false},
      {"dense defaults", DenseDefaults, std::size_t{512} << 10, false},
  };
  return families;
}

}  // namespace mf::hostile_xml
