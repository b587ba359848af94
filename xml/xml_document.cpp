/*
 * Handles read the tree by following record pointers, and changes go through XmlDocument, which
 * gets new records and text copies from its Tree. An element starts detached: CreateElement checks
 * and names it, then AppendChild links it under a parent. Bytes copied by CopyBytes sit in arena
 * chunks that are released together in the arena's destructor, so text views stay readable while
 * the tree lives.
 */
#include "xml/xml_document.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "base/exceptions.h"
#include "xml/xml_char_classes.h"
#include "xml/xml_tree.h"

namespace mf {

using xml_tree::Access;

namespace {

// True for an XML 1.0 name, judged byte by byte: the first byte a letter,
// "_", ":" or a byte of 0x80 and above; further bytes also digits, "-", ".".
bool IsXmlName(std::string_view name) noexcept {
  // The cast matters where char is signed: a byte of 0x80 and above would otherwise reach the
  // class test as a negative number. An empty name is rejected first, since name[0] needs a byte.
  if (name.empty() || !xml_classes::IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name.substr(1)) {
    if (!xml_classes::IsNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

// Reads through the record without a test, as the other accessors do, so the handle must not be
// the "none" one; callers check it with operator bool first.
std::string_view XmlAttribute::Name() const noexcept {
  return record_->name;
}

std::string_view XmlAttribute::Value() const noexcept {
  return record_->value;
}

XmlNodeType XmlNode::Type() const noexcept {
  return record_->type;
}

std::string_view XmlNode::Name() const noexcept {
  return record_->name;
}

std::string_view XmlNode::Value() const noexcept {
  return record_->value;
}

XmlNode XmlNode::Parent() const noexcept {
  return Access::HandleOf(record_->parent);
}

XmlNode XmlNode::FirstChild() const noexcept {
  return Access::HandleOf(record_->first_child);
}

XmlNode XmlNode::NextSibling() const noexcept {
  return Access::HandleOf(record_->next_sibling);
}

XmlAttribute XmlNode::FindAttribute(std::string_view name) const noexcept {
  for (const xml_tree::Attribute* a = record_->first_attribute; a; a = a->next) {
    if (a->name == name) return Access::HandleOf(a);
  }
  return {};
}

XmlNode XmlNode::FindChildElement(std::string_view name) const noexcept {
  for (xml_tree::Node* n = record_->first_child; n; n = n->next_sibling) {
    if (n->type == XmlNodeType::Element && n->name == name) return Access::HandleOf(n);
  }
  return {};
}

XmlDocument::XmlDocument() : tree_(std::make_unique<xml_tree::Tree>()) {}

// Defined here, where Tree is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
XmlDocument::~XmlDocument() = default;

XmlNode XmlDocument::Root() const noexcept {
  return Access::HandleOf(&tree_->DocumentNode());
}

// The document node may also hold comments, processing instructions and the document type, so its
// children are searched for an element instead of taking the first one.
XmlNode XmlDocument::DocumentElement() const noexcept {
  for (xml_tree::Node* n = tree_->DocumentNode().first_child; n; n = n->next_sibling) {
    if (n->type == XmlNodeType::Element) return Access::HandleOf(n);
  }
  return {};
}

// The name is checked before a node is made, so a bad name leaves the tree untouched. The caller
// must still pass the element to AppendChild, or it stays outside the tree.
XmlNode XmlDocument::CreateElement(std::string_view name) {
  if (!IsXmlName(name)) throw EDOMError("EDOMError in DOMDocument.CreateElement");
  xml_tree::Node* element = tree_->NewNode(XmlNodeType::Element);
  element->name = tree_->CopyText(name);
  return Access::HandleOf(element);
}

void XmlDocument::AppendChild(XmlNode parent, XmlNode child) {
  // Only an element directly below the document node is limited to one; comments there and
  // elements deeper down may repeat. The test precedes the linking, so a refused child changes
  // nothing.
  if (parent.Type() == XmlNodeType::Document && child.Type() == XmlNodeType::Element &&
      DocumentElement()) {
    throw EDOMHierarchyRequest("EDOMHierarchyRequest in Document.InsertBefore");
  }
  xml_tree::Tree::AppendChild(*Access::RecordOf(parent), Access::RecordOf(child));
}

bool XmlDocument::SetAttribute(XmlNode element, std::string_view name, std::string_view value) {
  // tail points at the link itself, not at an attribute. When the name is missing it ends on the
  // null link at the end of the list, so appending works the same for an empty list.
  xml_tree::Attribute** tail = &Access::RecordOf(element)->first_attribute;
  for (; *tail; tail = &(*tail)->next) {
    if ((*tail)->name == name) {
      // An equal value is left alone, which saves a copy and tells the caller that nothing
      // changed.
      if ((*tail)->value == value) return false;
      (*tail)->value = tree_->CopyText(value);
      return true;
    }
  }
  // The name is checked only when an attribute must be added; a match above needs no check.
  if (!IsXmlName(name)) throw EDOMError("EDOMError in DOMDocument.CreateAttribute");
  *tail = tree_->NewAttribute(tree_->CopyText(name), tree_->CopyText(value));
  return true;
}

namespace xml_tree {

// Frees chunks from the newest down. The link to the previous chunk is read before the chunk
// holding it is freed, and no destructors run for what was placed inside.
Arena::~Arena() {
  while (last_) {
    Chunk* previous = last_->previous;
    ::operator delete(last_);
    last_ = previous;
  }
}

// Chunks grow to 1 MiB; a request larger than a quarter chunk gets a chunk
// of its own, so that the current chunk keeps its free space.
void* Arena::AllocateInNewChunk(std::size_t size, std::size_t alignment) {
  constexpr std::size_t kMaxChunk = 1 << 20;
  constexpr std::size_t kHeader = alignof(std::max_align_t);
  // The extra alignment bytes leave room to round the start up, whatever address the chunk gets.
  std::size_t needed = kHeader + size + alignment;
  // With a chunk size of 4096, a 16-byte header and alignment 8, a request of 1000 bytes needs
  // 1024 and still opens a regular chunk; 1001 bytes need 1025 and get their own.
  bool own_chunk = needed > chunk_size_ / 4;
  std::size_t bytes = own_chunk ? needed : chunk_size_;
  Chunk* chunk = static_cast<Chunk*>(::operator new(bytes));
  char* start = reinterpret_cast<char*>(chunk) + kHeader;
  char* end = reinterpret_cast<char*>(chunk) + bytes;
  // Without a current chunk there is no free space to keep, so even a large request then takes the
  // path below and becomes the current chunk.
  if (own_chunk && last_) {
    // Keep the current chunk on top: link the new one below it.
    chunk->previous = last_->previous;
    last_->previous = chunk;
    std::uintptr_t at =
        (reinterpret_cast<std::uintptr_t>(start) + alignment - 1) & ~(alignment - 1);
    // Aligned as an integer and turned back into the pointer.
    return reinterpret_cast<void*>(at);  // NOLINT(performance-no-int-to-ptr)
  }
  chunk->previous = last_;
  last_ = chunk;
  next_ = start;
  end_ = end;
  if (chunk_size_ < kMaxChunk) chunk_size_ *= 2;
  // The new chunk was sized to hold this request, so the retry finds room.
  return Allocate(size, alignment);
}

const char* Tree::CopyBytes(std::string_view bytes) {
  if (bytes.size() > Text::kMaxSize) {
    throw std::length_error("A text of 2 GiB or more cannot be held in a document");
  }
  // Alignment 1 packs texts without padding. The copy has no terminating zero, so its length must
  // be kept beside it.
  char* copy = static_cast<char*>(bytes_.Allocate(bytes.size(), 1));
  std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

}  // namespace xml_tree
}  // namespace mf
