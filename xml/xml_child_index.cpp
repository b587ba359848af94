#include "xml/xml_child_index.h"

namespace mf {
namespace {

constexpr std::size_t kInitialSlots = 8;

}  // namespace

XmlChildIndex::XmlChildIndex(const XmlNode& parent) : slots_(kInitialSlots) {
  for (XmlNode* child = parent.first_child; child; child = child->next_sibling) {
    if (child->type == XmlNodeType::Element) Add(child);
  }
}

std::uint64_t XmlChildIndex::Hash(std::string_view name) noexcept {
  // FNV-1a of all bytes but the last, mixed; the last byte is added after
  // the mix, so names that differ only in their last byte (cell10 ...
  // cell19) lie in neighbouring slots and a run of them shares cache lines.
  if (name.empty()) return 0;
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name.substr(0, name.size() - 1)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 32;
  return hash + static_cast<unsigned char>(name.back());
}

XmlChildIndex::Probe XmlChildIndex::Find(std::string_view name) const {
  const std::uint64_t hash = Hash(name);
  for (std::size_t i = SlotOf(hash);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.node) return Probe{nullptr, i, hash};
    if (slot.hash == hash && slot.node->name == name) return Probe{slot.node, i, hash};
  }
}

// The table is never more than half full, so a probe always ends on a free slot.
void XmlChildIndex::AddAt(const Probe& probe, XmlNode* child) {
  slots_[probe.slot] = Slot{probe.hash, child};
  if (2 * ++used_ > slots_.size()) Grow();
}

void XmlChildIndex::Add(XmlNode* child) {
  Probe probe = Find(child->name);
  if (!probe.found) AddAt(probe, child);
}

void XmlChildIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (!slot.node) continue;
    std::size_t i = SlotOf(slot.hash);
    while (slots_[i].node) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

}  // namespace mf
