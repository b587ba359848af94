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

// A byte string of the document: a pointer and a 32-bit length, packed into
// 12 bytes so that a node's name and value share 24 bytes. Reads as a
// std::string_view.
struct [[gnu::packed]] XmlText {
  const char* bytes = nullptr;
  std::uint32_t length = 0;

  XmlText() = default;
  XmlText(std::string_view text) noexcept  // NOLINT: converts like a string_view
      : bytes(text.data()), length(static_cast<std::uint32_t>(text.size())) {}
  XmlText(const char* text) noexcept : XmlText(std::string_view(text)) {}  // NOLINT

  operator std::string_view() const noexcept { return {bytes, length}; }
  std::string_view View() const noexcept { return {bytes, length}; }
  const char* data() const noexcept { return bytes; }
  std::size_t size() const noexcept { return length; }
  bool empty() const noexcept { return length == 0; }

  friend bool operator==(XmlText a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(XmlText a, XmlText b) noexcept { return a.View() == b.View(); }
  friend bool operator==(XmlText a, const char* b) noexcept {
    return a.View() == std::string_view(b);
  }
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
  XmlAttribute* NewAttribute(XmlText name, XmlText value) {
    return new (records_.Allocate(sizeof(XmlAttribute), alignof(XmlAttribute)))
        XmlAttribute{name, value};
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
