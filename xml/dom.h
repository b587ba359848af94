// The XML document tree. A document owns every node, attribute and text of
// its tree in one arena: freeing a document of any depth is a single release
// without recursion. Texts are UTF-8 byte strings, never validated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace mf {

enum class XmlNodeType : unsigned char {
  Document,
  Element,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
  DocumentType,
};

// A byte string of the document in 12 packed bytes, so that a node's name
// and value share 24 bytes: a 32-bit length, and either the bytes
// themselves, for a text of up to 8 bytes, or a pointer to bytes that
// outlive it. Reads as a std::string_view, valid while this object lives.
struct [[gnu::packed]] XmlText {
  static constexpr std::size_t kInlineSize = 8;

  XmlText() noexcept : bytes(nullptr), length(0) {}
  XmlText(std::string_view text) noexcept  // NOLINT: converts like a string_view
      : bytes(nullptr), length(static_cast<std::uint32_t>(text.size())) {
    if (length > kInlineSize) {
      bytes = text.data();
      return;
    }
    const char* from = text.data();
    if (length >= 4) {  // two overlapping words cover 4 to 8 bytes
      std::memcpy(inline_bytes, from, 4);
      std::memcpy(inline_bytes + length - 4, from + length - 4, 4);
    } else if (length > 0) {  // first, middle and last cover 1 to 3
      inline_bytes[0] = from[0];
      inline_bytes[length / 2] = from[length / 2];
      inline_bytes[length - 1] = from[length - 1];
    }
  }
  XmlText(const char* text) noexcept : XmlText(std::string_view(text)) {}  // NOLINT

  operator std::string_view() const noexcept { return View(); }
  std::string_view View() const noexcept { return {data(), length}; }
  const char* data() const noexcept { return length > kInlineSize ? bytes : inline_bytes; }
  std::size_t size() const noexcept { return length; }
  bool empty() const noexcept { return length == 0; }

  friend bool operator==(const XmlText& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const XmlText& a, const XmlText& b) noexcept {
    return a.View() == b.View();
  }
  friend bool operator==(const XmlText& a, const char* b) noexcept {
    return a.View() == std::string_view(b);
  }

 private:
  union {
    const char* bytes;
    char inline_bytes[kInlineSize];
  };
  std::uint32_t length;
};

// 32 bytes: name, value and the next attribute in creation order.
struct XmlAttribute {
  XmlText name;
  XmlText value;
  XmlAttribute* next = nullptr;  // creation order
};

class XmlDocument;

// A bump allocator over a list of chunks, released all at once. The
// document keeps its records and its string bytes in two arenas, so that
// short strings cost no alignment padding between records.
class XmlArena {
 public:
  XmlArena() = default;
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;
  ~XmlArena();

  void* Allocate(std::size_t size, std::size_t alignment) {
    std::uintptr_t at =
        (reinterpret_cast<std::uintptr_t>(next_) + alignment - 1) & ~(alignment - 1);
    if (at + size > reinterpret_cast<std::uintptr_t>(end_))
      return AllocateInNewChunk(size, alignment);
    next_ = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
  }

 private:
  struct Chunk {
    Chunk* previous;
  };
  void* AllocateInNewChunk(std::size_t size, std::size_t alignment);

  Chunk* last_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t chunk_size_ = 16384;
};

// One node of the tree, 72 bytes. Name: element name, PI target or document
// type name. Value: the text of text, CDATA, comment and PI nodes.
struct XmlNode {
  XmlText name;
  XmlText value;
  XmlNodeType type;
  XmlNode* parent = nullptr;
  XmlNode* first_child = nullptr;
  XmlNode* last_child = nullptr;
  XmlNode* next_sibling = nullptr;
  XmlAttribute* first_attribute = nullptr;  // creation order

  explicit XmlNode(XmlNodeType node_type) : type(node_type) {}

  // The first attribute of exactly that name, or none.
  XmlAttribute* FindAttribute(std::string_view attribute_name) const;
  // The first child element of exactly that name, or none (a linear scan).
  XmlNode* FindChildElement(std::string_view element_name) const;
  // Appends a node of the same document without any checks.
  void AppendChildUnchecked(XmlNode* child) noexcept;
  // Appends an attribute at the end of the creation order without checks.
  void AppendAttributeUnchecked(XmlAttribute* attribute) noexcept;
  // The link that an attribute appended last would be stored in.
  XmlAttribute** AttributeTail() noexcept {
    XmlAttribute** tail = &first_attribute;
    while (*tail) tail = &(*tail)->next;
    return tail;
  }
};

class XmlDocument {
 public:
  XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  XmlNode& Root() noexcept { return document_; }
  const XmlNode& Root() const noexcept { return document_; }
  // The document's first child element, or none.
  XmlNode* DocumentElement() const noexcept;

  // Checked operations, with the document layer's errors.
  // EDOMError "EDOMError in DOMDocument.CreateElement" for a name that is not an XML name.
  XmlNode* CreateElement(std::string_view name);
  // Appends child to parent. A second element under the document node fails
  // with EDOMHierarchyRequest "EDOMHierarchyRequest in Document.InsertBefore".
  void AppendChild(XmlNode& parent, XmlNode* child);
  // Sets or adds the attribute; a new one goes last in creation order.
  // EDOMError "EDOMError in DOMDocument.CreateAttribute" for a bad name.
  void SetAttribute(XmlNode& element, std::string_view name, std::string_view value);

  // Unchecked building blocks for the reader; everything lives in the arena.
  XmlNode* NewNode(XmlNodeType type) {
    return new (records_.Allocate(sizeof(XmlNode), alignof(XmlNode))) XmlNode(type);
  }
  XmlAttribute* NewAttribute(const XmlText& name, const XmlText& value) {
    return new (records_.Allocate(sizeof(XmlAttribute), alignof(XmlAttribute)))
        XmlAttribute{name, value};
  }
  // A text of the document with the bytes of text: held in place when short,
  // else copied into the document.
  XmlText Text(std::string_view text) {
    return text.size() > XmlText::kInlineSize ? XmlText(CopyString(text)) : XmlText(text);
  }
  // Copies the bytes into the document. Fails with std::length_error for a
  // text of 4 GiB or more.
  std::string_view CopyString(std::string_view text) {
    if (text.empty()) return std::string_view();
    if (text.size() > kMaxTextSize) FailTextTooLong();
    char* copy = static_cast<char*>(bytes_.Allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
  }

 private:
  static constexpr std::size_t kMaxTextSize = 0xFFFFFFFFu;
  [[noreturn]] static void FailTextTooLong();

  XmlArena records_;
  XmlArena bytes_;
  XmlNode document_{XmlNodeType::Document};
};

// True for an XML 1.0 name, judged byte by byte: the first byte a letter,
// "_", ":" or a byte of 0x80 and above; further bytes also digits, "-", ".".
bool IsXmlName(std::string_view name) noexcept;

}  // namespace mf
