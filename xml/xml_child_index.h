// The child elements of one parent by name: the first child of each name.
// Names made of one common prefix and a number (cell1, cell2, ...) are kept
// in a vector indexed by that number; other names in an open-addressing
// table. A lookup touches one place whatever the number of siblings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
    bool numbered;   // goes to the numbered vector at number
    std::uint32_t number;
    std::size_t slot;  // else: the table slot, and the name's hash
    std::uint64_t hash;
  };
  Probe Find(std::string_view name) const;
  // Records child, whose name a Find just reported missing, at the probe's
  // place; nothing may be added in between.
  void AddAt(const Probe& probe, XmlNode* child);

 private:
  struct Slot {
    std::uint64_t hash = 0;
    XmlNode* node = nullptr;  // none: the slot is free
  };
  struct Number {
    bool ok;  // the name is the family prefix and a number without leading zeros
    std::uint32_t value;
  };

  void Add(XmlNode* child);
  Number NumberOf(std::string_view name) const noexcept;
  bool FitsNumbered(std::uint32_t number) const noexcept;
  void GrowNumbered(std::uint32_t number);
  Probe FindInTable(std::string_view name) const;
  void Rehash(std::size_t slot_count);

  static std::uint64_t Hash(std::string_view name) noexcept;
  std::size_t SlotOf(std::uint64_t hash) const noexcept { return hash & (slots_.size() - 1); }

  // The table: names outside the numbered vector.
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  // The numbered family: numbered_[n] is the child named family_ + n. Its
  // names below numbered_.size() are never in the table; overflow_ counts
  // those above it that are.
  std::string family_;
  std::vector<XmlNode*> numbered_;
  std::size_t numbered_count_ = 0;
  std::size_t overflow_ = 0;
};

}  // namespace mf
