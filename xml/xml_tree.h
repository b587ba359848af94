// The layout of the document tree, private to the tree, the reader and the
// writer; everyone else uses the handles of xml_document.h.
//
// A document keeps its records and its string bytes in two arenas, freed all
// at once without recursion. Every text of the tree is a Text that only the
// Tree makes: short ones are held in place, longer ones point into the
// tree's own arena, so no record points at bytes the tree does not own.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "xml/xml_document.h"

namespace mf::xml_tree {

// A byte string of the tree in 12 bytes, so that a node's name and value
// share 24 bytes (the packing keeps a cell element and its three attributes
// at 168 bytes): a text of up to 11 bytes is held in place, its length in the
// last byte with the top bit set; a longer one is a pointer into the tree's
// arena and a 31-bit length.
class Text {
 public:
  static constexpr std::size_t kInlineSize = 11;
  static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

  Text() noexcept { Point(nullptr, 0); }

  operator std::string_view() const noexcept { return View(); }  // NOLINT: reads as a view
  std::string_view View() const noexcept { return {data(), size()}; }
  const char* data() const noexcept {
    if (IsInline()) return raw_;
    const char* pointer;
    std::memcpy(&pointer, raw_, sizeof pointer);
    return pointer;
  }
  std::size_t size() const noexcept {
    if (IsInline()) return static_cast<unsigned char>(raw_[kTag]) & ~kInlineFlag;
    const auto* b = reinterpret_cast<const unsigned char*>(raw_ + 8);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::size_t>(b[3]) << 24;
  }
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const Text& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const Text& a, const Text& b) noexcept {
    // Unused bytes of a short text are zero: equal short texts have equal bytes.
    if (a.IsInline() && b.IsInline()) return std::memcmp(a.raw_, b.raw_, sizeof a.raw_) == 0;
    return a.View() == b.View();
  }

 private:
  friend class Tree;
  static constexpr std::size_t kTag = 11;
  static constexpr unsigned kInlineFlag = 0x80;

  // A short text held in place, built in two words from loads that cover
  // its bytes: a byte-sized copy call per name and value costs the reader a
  // quarter of its instructions. Unused bytes are zero.
  static Text Inline(std::string_view text) noexcept {
    Text result;
    const std::size_t n = text.size();
    std::uint64_t low = 0;
    std::uint32_t high = static_cast<std::uint32_t>(kInlineFlag | n) << 24;
    if constexpr (std::endian::native == std::endian::little) {
      const char* from = text.data();
      if (n >= 8) {  // two overlapping words cover 8 to 11 bytes
        low = Load<std::uint64_t>(from);
        if (n > 8) {
          high |= static_cast<std::uint32_t>(Load<std::uint64_t>(from + n - 8) >> (8 * (16 - n)));
        }
      } else if (n >= 4) {
        low = Load<std::uint32_t>(from) | std::uint64_t{Load<std::uint32_t>(from + n - 4)}
                                              << (8 * (n - 4));
      } else if (n > 0) {  // first, middle and last cover 1 to 3
        low = std::uint64_t{static_cast<unsigned char>(from[0])} |
              std::uint64_t{static_cast<unsigned char>(from[n / 2])} << (8 * (n / 2)) |
              std::uint64_t{static_cast<unsigned char>(from[n - 1])} << (8 * (n - 1));
      }
      std::memcpy(result.raw_, &low, 8);
      std::memcpy(result.raw_ + 8, &high, 4);
    } else {
      std::memset(result.raw_, 0, sizeof result.raw_);
      std::memcpy(result.raw_, text.data(), n);
      result.raw_[kTag] = static_cast<char>(kInlineFlag | n);
    }
    return result;
  }
  template <typename Word>
  static Word Load(const char* bytes) noexcept {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  // A text whose bytes the tree owns.
  static Text Owned(std::string_view bytes) noexcept {
    Text result;
    result.Point(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return result;
  }
  bool IsInline() const noexcept { return static_cast<unsigned char>(raw_[kTag]) & kInlineFlag; }
  // The length's top byte is the tag byte, its top bit clear.
  void Point(const char* bytes, std::uint32_t length) noexcept {
    static_assert(sizeof bytes == 8);
    std::memcpy(raw_, &bytes, sizeof bytes);
    for (int i = 0; i < 4; ++i) raw_[8 + i] = static_cast<char>(length >> (8 * i));
  }

  char raw_[12];
};

// 32 bytes: name, value and the next attribute in creation order.
struct Attribute {
  Text name;
  Text value;
  Attribute* next = nullptr;
};

// 72 bytes. Name: element name, PI target or document type name. Value: the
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

static_assert(sizeof(Attribute) == 32 && sizeof(Node) == 72);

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
    if (bytes.size() <= Text::kInlineSize) return Text::Inline(bytes);
    return Text::Owned(CopyBytes(bytes));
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
  std::string_view CopyBytes(std::string_view bytes);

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
