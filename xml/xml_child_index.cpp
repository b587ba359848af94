#include "xml/xml_child_index.h"

#include <algorithm>

namespace mf {
namespace {

constexpr std::size_t kInitialSlots = 8;
constexpr std::size_t kMaxNumberDigits = 9;  // below 10^9: fits 32 bits
constexpr std::size_t kNumberedSlack = 64;

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// The length of the prefix before a trailing number without leading zeros,
// or the name's length when it has none.
std::size_t NumberStart(std::string_view name) noexcept {
  std::size_t start = name.size();
  while (start > 0 && IsDigit(name[start - 1])) --start;
  const std::size_t digits = name.size() - start;
  if (start == 0 || digits == 0 || digits > kMaxNumberDigits || name[start] == '0') {
    return name.size();
  }
  return start;
}

std::uint32_t ParseDigits(std::string_view digits) noexcept {
  std::uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

}  // namespace

XmlChildIndex::XmlChildIndex(const XmlNode& parent) : slots_(kInitialSlots) {
  for (XmlNode* child = parent.first_child; child; child = child->next_sibling) {
    if (child->type == XmlNodeType::Element) Add(child);
  }
}

void XmlChildIndex::Add(XmlNode* child) {
  Probe probe = Find(child->name);
  if (!probe.found) AddAt(probe, child);
}

XmlChildIndex::Number XmlChildIndex::NumberOf(std::string_view name) const noexcept {
  // The bare prefix is a name of its own, not number 0 of the family.
  if (family_.empty() || name.size() == family_.size() || !name.starts_with(family_)) {
    return {false, 0};
  }
  if (NumberStart(name) != family_.size()) return {false, 0};
  return {true, ParseDigits(name.substr(family_.size()))};
}

// The vector stays within twice the numbered children it holds.
bool XmlChildIndex::FitsNumbered(std::uint32_t number) const noexcept {
  return number < numbered_.size() || number < 2 * numbered_count_ + kNumberedSlack;
}

XmlChildIndex::Probe XmlChildIndex::Find(std::string_view name) const {
  const Number number = NumberOf(name);
  if (number.ok && number.value < numbered_.size()) {
    return Probe{numbered_[number.value], true, number.value, 0, 0};
  }
  if (number.ok && overflow_ == 0 && FitsNumbered(number.value)) {
    return Probe{nullptr, true, number.value, 0, 0};  // no name of the family is in the table
  }
  Probe probe = FindInTable(name);
  if (!probe.found && number.ok && FitsNumbered(number.value)) {
    probe.numbered = true;
    probe.number = number.value;
  }
  return probe;
}

XmlChildIndex::Probe XmlChildIndex::FindInTable(std::string_view name) const {
  const std::uint64_t hash = Hash(name);
  for (std::size_t i = SlotOf(hash);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.node) return Probe{nullptr, false, 0, i, hash};
    if (slot.hash == hash && slot.node->name == name) return Probe{slot.node, false, 0, i, hash};
  }
}

void XmlChildIndex::AddAt(const Probe& probe, XmlNode* child) {
  if (!probe.numbered && family_.empty()) {
    // The first numbered name chooses the family; the table holds none of it yet.
    const std::string_view name = child->name;
    const std::size_t start = NumberStart(name);
    if (start < name.size()) {
      family_.assign(name.substr(0, start));
      const std::uint32_t number = ParseDigits(name.substr(start));
      if (FitsNumbered(number)) return AddAt(Probe{nullptr, true, number, 0, 0}, child);
    }
  }
  if (probe.numbered) {
    if (probe.number >= numbered_.size()) GrowNumbered(probe.number);
    numbered_[probe.number] = child;
    ++numbered_count_;
    return;
  }
  if (NumberOf(child->name).ok) ++overflow_;
  slots_[probe.slot] = Slot{probe.hash, child};
  // The table is never more than half full, so a probe always ends on a free slot.
  if (2 * ++used_ > slots_.size()) Rehash(slots_.size() * 2);
}

void XmlChildIndex::GrowNumbered(std::uint32_t number) {
  const std::size_t size = std::max<std::size_t>(
      number + 1, std::min(2 * numbered_.size(), 2 * numbered_count_ + kNumberedSlack));
  numbered_.resize(size, nullptr);
  // Family names the table holds that now fall inside the vector move there.
  if (overflow_ > 0) Rehash(slots_.size());
}

void XmlChildIndex::Rehash(std::size_t slot_count) {
  std::vector<Slot> old(slot_count);
  old.swap(slots_);
  used_ = 0;
  for (const Slot& slot : old) {
    if (!slot.node) continue;
    const Number number = NumberOf(slot.node->name);
    if (number.ok && number.value < numbered_.size()) {
      numbered_[number.value] = slot.node;
      ++numbered_count_;
      --overflow_;
      continue;
    }
    std::size_t i = SlotOf(slot.hash);
    while (slots_[i].node) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
    ++used_;
  }
}

std::uint64_t XmlChildIndex::Hash(std::string_view name) noexcept {
  // FNV-1a, then a final mix so that the low bits used for the slot vary.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  return hash ^ (hash >> 32);
}

}  // namespace mf
