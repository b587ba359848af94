// The child elements of one parent by name: the first child of each name,
// found by one hash lookup whatever the number of siblings.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "xml/xml_document.h"

namespace mf {

class XmlChildIndex {
 public:
  // Indexes the element children parent already has.
  explicit XmlChildIndex(XmlNode parent);

  // The first child element of exactly that name, or none.
  XmlNode Find(std::string_view name) const noexcept;
  // Records an element just appended to the parent; an earlier child of the
  // same name stays the one found.
  void Add(XmlNode child);

 private:
  // An open-addressing table with linear probing, at most half full: one
  // array and no allocation per child. A free slot has no node; names are
  // read from the tree.
  struct Slot {
    std::size_t hash = 0;
    XmlNode node;
  };

  // The slot that holds name, or else the free slot where it would go.
  std::size_t SlotFor(std::string_view name, std::size_t hash) const noexcept;
  void Reserve(std::size_t children);

  std::vector<Slot> slots_;  // a power of two in size, or empty
  std::size_t count_ = 0;
};

}  // namespace mf
