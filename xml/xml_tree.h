// The layout of the document tree, private to the tree, the reader and the
// writer; everyone else uses the handles of xml_document.h.
//
// A document keeps its records and its string bytes in two arenas, freed all
// at once without recursion. Every text of the tree is a Text that only the
// Tree makes: short ones are held in place, longer ones point into the
// tree's own arena, so no record points at bytes the tree does not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "xml/xml_document.h"

namespace mf::xml_tree {

// A byte string of the tree, which only the Tree makes, in 12 bytes: a
// text of up to 8 bytes is held in place, a longer one in the tree's arena
// with a pointer to it in the same 8 bytes. Twelve bytes keep a cell
// element and its three attributes at 168 bytes; a pointer and a length
// would take 200 and the texts of up to 8 bytes more.
class Text {
 public:
  static constexpr std::size_t kInlineSize = 8;
  static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

  Text() noexcept = default;

  operator std::string_view() const noexcept { return View(); }  // NOLINT: reads as a view
  std::string_view View() const noexcept { return {data(), size_}; }
  const char* data() const noexcept {
    if (size_ <= kInlineSize) return bytes_;
    const char* pointer;
    std::memcpy(&pointer, bytes_, sizeof pointer);
    return pointer;
  }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  friend bool operator==(const Text& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const Text& a, const Text& b) noexcept { return a.View() == b.View(); }

 private:
  friend class Tree;
  static_assert(sizeof(const char*) <= kInlineSize);

  char bytes_[kInlineSize] = {};  // the text, or a pointer to it
  std::uint32_t size_ = 0;
};

// Name, value and the next attribute in creation order.
struct Attribute {
  Text name;
  Text value;
  Attribute* next = nullptr;
};

// Name: element name, PI target or document type name. Value: the
// text of text, CDATA, comment and PI nodes.
struct Node {
  explicit Node(XmlNodeType node_type) noexcept : type(node_type) {}

  Text name;
  Text value;
  XmlNodeType type;
  Node* parent = nullptr;
  Node* first_child = nullptr;
  Node* last_child = nullptr;
  Node* next_sibling = nullptr;
  Attribute* first_attribute = nullptr;  // creation order
};

// A bump allocator over a list of chunks, released all at once.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  void* Allocate(std::size_t size, std::size_t alignment) {
    allocated_ += size;
    std::uintptr_t at =
        (reinterpret_cast<std::uintptr_t>(next_) + alignment - 1) & ~(alignment - 1);
    if (at + size > reinterpret_cast<std::uintptr_t>(end_)) {
      return AllocateInNewChunk(size, alignment);
    }
    // The address is aligned as an integer and turned back into the pointer.
    // NOLINTBEGIN(performance-no-int-to-ptr)
    next_ = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
    // NOLINTEND(performance-no-int-to-ptr)
  }
  // Bytes handed out so far.
  std::size_t Allocated() const noexcept { return allocated_; }

 private:
  struct Chunk {
    Chunk* previous;
  };
  void* AllocateInNewChunk(std::size_t size, std::size_t alignment);

  Chunk* last_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t chunk_size_ = 16384;
  std::size_t allocated_ = 0;
};

// The records and bytes of one document, and the unchecked building blocks
// the reader uses; the document's own operations check what they build.
class Tree {
 public:
  Tree() = default;
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  Node& DocumentNode() noexcept { return document_; }
  // Bytes of records and of owned texts stored so far.
  std::size_t BytesStored() const noexcept { return records_.Allocated() + bytes_.Allocated(); }

  Node* NewNode(XmlNodeType type) {
    return new (records_.Allocate(sizeof(Node), alignof(Node))) Node(type);
  }
  Attribute* NewAttribute(const Text& name, const Text& value) {
    return new (records_.Allocate(sizeof(Attribute), alignof(Attribute))) Attribute{name, value};
  }
  // A text with a copy of the bytes. Fails with std::length_error for a
  // text of 2 GiB or more.
  Text CopyText(std::string_view bytes) {
    Text text;
    text.size_ = static_cast<std::uint32_t>(bytes.size());
    if (bytes.size() <= Text::kInlineSize) {
      if (!bytes.empty()) std::memcpy(text.bytes_, bytes.data(), bytes.size());
    } else {
      const char* copy = CopyBytes(bytes);
      std::memcpy(text.bytes_, &copy, sizeof copy);
    }
    return text;
  }

  static void AppendChild(Node& parent, Node* child) noexcept {
    child->parent = &parent;
    child->next_sibling = nullptr;
    if (parent.last_child) {
      parent.last_child->next_sibling = child;
    } else {
      parent.first_child = child;
    }
    parent.last_child = child;
  }

 private:
  const char* CopyBytes(std::string_view bytes);

  Arena records_;
  Arena bytes_;
  Node document_{XmlNodeType::Document};
};

// Between handles and records, for the tree, the reader and the writer.
struct Access {
  static Tree& TreeOf(XmlDocument& document) noexcept { return *document.tree_; }
  static const Tree& TreeOf(const XmlDocument& document) noexcept { return *document.tree_; }
  static Node* RecordOf(XmlNode node) noexcept { return node.record_; }
  static const Attribute* RecordOf(XmlAttribute attribute) noexcept { return attribute.record_; }
  static XmlNode HandleOf(Node* node) noexcept {
    XmlNode handle;
    handle.record_ = node;
    return handle;
  }
  static XmlAttribute HandleOf(const Attribute* attribute) noexcept {
    XmlAttribute handle;
    handle.record_ = attribute;
    return handle;
  }
};

}  // namespace mf::xml_tree
