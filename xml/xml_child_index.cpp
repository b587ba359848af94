#include "xml/xml_child_index.h"

#include <utility>

#include "base/keyed_hash.h"

namespace mf {
namespace {

// Names come from files: a keyed hash, so that no file can pick names that
// pile up in one run of slots.
std::size_t HashOf(std::string_view name) noexcept {
  return KeyedStringHash{}(name);
}

}  // namespace

XmlChildIndex::XmlChildIndex(XmlNode parent) {
  std::size_t children = 0;
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) ++children;
  Reserve(children);
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == XmlNodeType::Element) Add(child);
  }
}

XmlNode XmlChildIndex::Find(std::string_view name) const noexcept {
  if (slots_.empty()) return XmlNode();
  return slots_[SlotFor(name, HashOf(name))].node;
}

void XmlChildIndex::Add(XmlNode child) {
  Reserve(count_ + 1);
  const std::string_view name = child.Name();
  const std::size_t hash = HashOf(name);
  Slot& slot = slots_[SlotFor(name, hash)];
  if (slot.node) return;
  slot = Slot{hash, child};
  ++count_;
}

std::size_t XmlChildIndex::SlotFor(std::string_view name, std::size_t hash) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].node && (slots_[i].hash != hash || slots_[i].node.Name() != name)) {
    i = (i + 1) & mask;
  }
  return i;
}

// Makes room for that many children with the table at most half full.
void XmlChildIndex::Reserve(std::size_t children) {
  std::size_t size = slots_.empty() ? 16 : slots_.size();
  while (size < 2 * children) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
  for (const Slot& slot : old) {
    if (slot.node) slots_[SlotFor(slot.node.Name(), slot.hash)] = slot;
  }
}

}  // namespace mf
