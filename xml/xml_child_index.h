// The child elements of one parent by name: the first child of each name,
// in an open-addressing table, so that a lookup touches one slot whatever
// the number of siblings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/dom.h"

namespace mf {

class XmlChildIndex {
 public:
  // Indexes the element children parent already has.
  explicit XmlChildIndex(const XmlNode& parent);

  // Where a name is, or would go.
  struct Probe {
    XmlNode* found;  // none: the name is not indexed
    std::size_t slot;
    std::uint64_t hash;
  };
  Probe Find(std::string_view name) const;
  // Records child, whose name a Find just reported missing, at the probe's
  // place; nothing may be added in between.
  void AddAt(const Probe& probe, XmlNode* child);

 private:
  void Add(XmlNode* child);
  struct Slot {
    std::uint64_t hash = 0;
    XmlNode* node = nullptr;  // none: the slot is free
  };

  static std::uint64_t Hash(std::string_view name) noexcept;
  std::size_t SlotOf(std::uint64_t hash) const noexcept { return hash & (slots_.size() - 1); }
  void Grow();

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace mf
