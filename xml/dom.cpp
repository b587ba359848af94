/*
 * Implements an XML tree of singly linked lists: a node chains its children and its attributes,
 * and each child points back to its parent. The document's methods check names and the limit of
 * one top-level element before they link anything, while the unchecked appends only set pointers.
 * The arena gives its memory back in whole chunks when it is destroyed.
 */
#include "xml/dom.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/exceptions.h"

namespace mf {
namespace {

// Bytes from 0x80 up all count as name characters, so UTF-8 names pass without being decoded.
constexpr bool IsNameStartByte(unsigned c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool IsNameByte(unsigned c) noexcept {
  return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Per byte: 1 for a name byte, 3 for a name start byte.
constexpr std::array<unsigned char, 256> kNameBytes = [] {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c)
    table[c] = (IsNameByte(c) ? 1 : 0) | (IsNameStartByte(c) ? 2 : 0);
  return table;
}();

}  // namespace

bool IsXmlName(std::string_view name) noexcept {
  // The first byte needs bit 2, the later ones any bit: "a1" passes, "1a" does not. The cast keeps
  // bytes from 0x80 up from becoming negative indexes where char is signed.
  if (name.empty() || !(kNameBytes[static_cast<unsigned char>(name[0])] & 2)) return false;
  for (char c : name.substr(1)) {
    if (!kNameBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

XmlAttribute* XmlNode::FindAttribute(std::string_view attribute_name) const {
  for (XmlAttribute* a = first_attribute; a; a = a->next) {
    if (a->name == attribute_name) return a;
  }
  return nullptr;
}

XmlNode* XmlNode::FindChildElement(std::string_view element_name) const {
  for (XmlNode* n = first_child; n; n = n->next_sibling) {
    if (n->type == XmlNodeType::Element && n->name == element_name) return n;
  }
  return nullptr;
}

// The child must not be in a list already: its sibling link is overwritten and a former parent is
// not updated.
void XmlNode::AppendChildUnchecked(XmlNode* child) noexcept {
  child->parent = this;
  child->next_sibling = nullptr;
  if (last_child) {
    last_child->next_sibling = child;
  } else {
    first_child = child;
  }
  last_child = child;
}

void XmlNode::AppendAttributeUnchecked(XmlAttribute* attribute) noexcept {
  attribute->next = nullptr;
  *AttributeTail() = attribute;
}

XmlArena::~XmlArena() {
  while (last_) {
    // The link is stored inside the chunk, so it has to be read before the chunk is freed.
    Chunk* previous = last_->previous;
    ::operator delete(last_);
    last_ = previous;
  }
}

// Chunks grow to 1 MiB; a request larger than a quarter chunk gets a chunk
// of its own, so that the current chunk keeps its free space.
void* XmlArena::AllocateInNewChunk(std::size_t size, std::size_t alignment) {
  constexpr std::size_t kMaxChunk = 1 << 20;
  constexpr std::size_t kHeader = alignof(std::max_align_t);
  // Counts a full alignment as padding, so the request fits wherever the aligned address falls.
  std::size_t needed = kHeader + size + alignment;
  bool own_chunk = needed > chunk_size_ / 4;
  std::size_t bytes = own_chunk ? needed : chunk_size_;
  Chunk* chunk = static_cast<Chunk*>(::operator new(bytes));
  char* start = reinterpret_cast<char*>(chunk) + kHeader;
  char* end = reinterpret_cast<char*>(chunk) + bytes;
  // With no current chunk yet, even a large request falls through and its chunk becomes the
  // current one.
  if (own_chunk && last_) {
    // Keep the current chunk on top: link the new one below it.
    chunk->previous = last_->previous;
    last_->previous = chunk;
    // Rounds up to the alignment, which must be a power of two: with 8, an address ending in 0x14
    // moves to 0x18.
    std::uintptr_t at =
        (reinterpret_cast<std::uintptr_t>(start) + alignment - 1) & ~(alignment - 1);
    return reinterpret_cast<void*>(at);
  }
  chunk->previous = last_;
  last_ = chunk;
  next_ = start;
  end_ = end;
  if (chunk_size_ < kMaxChunk) chunk_size_ *= 2;
  return Allocate(size, alignment);
}

XmlDocument::XmlDocument() = default;

XmlNode* XmlDocument::DocumentElement() const noexcept {
  for (XmlNode* n = document_.first_child; n; n = n->next_sibling) {
    if (n->type == XmlNodeType::Element) return n;
  }
  return nullptr;
}

XmlNode* XmlDocument::CreateElement(std::string_view name) {
  if (!IsXmlName(name)) throw EDOMError("EDOMError in DOMDocument.CreateElement");
  XmlNode* element = NewNode(XmlNodeType::Element);
  element->name = Text(name);
  return element;
}

void XmlDocument::AppendChild(XmlNode& parent, XmlNode* child) {
  // Only a second element directly under the document is refused; other node types may repeat
  // there.
  if (parent.type == XmlNodeType::Document && child->type == XmlNodeType::Element &&
      DocumentElement() != nullptr) {
    throw EDOMHierarchyRequest("EDOMHierarchyRequest in Document.InsertBefore");
  }
  parent.AppendChildUnchecked(child);
}

void XmlDocument::SetAttribute(XmlNode& element, std::string_view name, std::string_view value) {
  // Walks the links rather than the attributes, so without a match it ends on the null link where
  // the new attribute belongs, even in an empty list. A match keeps its place in the order.
  XmlAttribute** tail = &element.first_attribute;
  for (; *tail; tail = &(*tail)->next) {
    if ((*tail)->name == name) {
      (*tail)->value = Text(value);
      return;
    }
  }
  AppendAttribute(tail, name, value);
}

// The tail must be the null link that ends the list; writing to an earlier link would drop the
// attributes after it.
void XmlDocument::AppendAttribute(XmlAttribute** tail, std::string_view name,
                                  std::string_view value) {
  if (!IsXmlName(name)) throw EDOMError("EDOMError in DOMDocument.CreateAttribute");
  *tail = NewAttribute(Text(name), Text(value));
}

void XmlDocument::FailTextTooLong() {
  throw std::length_error("A text of 2 GiB or more cannot be held in a document");
}

}  // namespace mf
