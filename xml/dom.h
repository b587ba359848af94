// The XML document tree. A document owns every node, attribute and text of
// its tree in one arena: freeing a document of any depth is a single release
// without recursion. Texts are UTF-8 byte strings, never validated.
#pragma once

#include <bit>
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

// A byte string of the document in 12 bytes, so that a node's name and
// value share 24 bytes: a text of up to 11 bytes is held in place, its
// length in the last byte with the top bit set; a longer one is a pointer
// to bytes that outlive it and a 31-bit length. Reads as a
// std::string_view, valid while this object lives.
class XmlText {
 public:
  static constexpr std::size_t kInlineSize = 11;
  static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

  XmlText() noexcept { Point(nullptr, 0); }
  XmlText(std::string_view text) noexcept {  // NOLINT: converts like a string_view
    const std::size_t n = text.size();
    if (n > kInlineSize) {
      Point(text.data(), static_cast<std::uint32_t>(n));
      return;
    }
    // Built in two words and stored once; unused bytes are zero, so equal
    // short texts have equal bytes.
    std::uint64_t low = 0;
    std::uint32_t high = static_cast<std::uint32_t>(kInlineFlag | n) << 24;
    if constexpr (std::endian::native == std::endian::little) {
      const char* from = text.data();
      if (n >= 8) {  // two overlapping words cover 8 to 11 bytes
        low = Load<std::uint64_t>(from);
        if (n > 8)
          high |= static_cast<std::uint32_t>(Load<std::uint64_t>(from + n - 8) >> (8 * (16 - n)));
      } else if (n >= 4) {
        low = Load<std::uint32_t>(from) | std::uint64_t{Load<std::uint32_t>(from + n - 4)}
                                              << (8 * (n - 4));
      } else if (n > 0) {  // first, middle and last cover 1 to 3
        low = std::uint64_t{static_cast<unsigned char>(from[0])} |
              std::uint64_t{static_cast<unsigned char>(from[n / 2])} << (8 * (n / 2)) |
              std::uint64_t{static_cast<unsigned char>(from[n - 1])} << (8 * (n - 1));
      }
      std::memcpy(raw_, &low, 8);
      std::memcpy(raw_ + 8, &high, 4);
    } else {
      std::memset(raw_, 0, sizeof raw_);
      std::memcpy(raw_, text.data(), n);
      raw_[kTag] = static_cast<char>(kInlineFlag | n);
    }
  }
  XmlText(const char* text) noexcept : XmlText(std::string_view(text)) {}  // NOLINT

  operator std::string_view() const noexcept { return View(); }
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

  friend bool operator==(const XmlText& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const XmlText& a, const XmlText& b) noexcept {
    if (a.IsInline() && b.IsInline()) return std::memcmp(a.raw_, b.raw_, sizeof a.raw_) == 0;
    return a.View() == b.View();
  }
  friend bool operator==(const XmlText& a, const char* b) noexcept {
    return a.View() == std::string_view(b);
  }

 private:
  static constexpr std::size_t kTag = 11;
  static constexpr unsigned kInlineFlag = 0x80;

  template <typename Word>
  static Word Load(const char* bytes) noexcept {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  bool IsInline() const noexcept { return static_cast<unsigned char>(raw_[kTag]) & kInlineFlag; }
  void Point(const char* bytes, std::uint32_t length) noexcept {
    static_assert(sizeof bytes == 8);
    std::memcpy(raw_, &bytes, sizeof bytes);
    for (int i = 0; i < 4; ++i) raw_[8 + i] = static_cast<char>(length >> (8 * i));
  }

  char raw_[12];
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

static_assert(sizeof(XmlAttribute) == 32 && sizeof(XmlNode) == 72);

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
  // Adds a new attribute at tail, the end link of an element's attributes;
  // fails like SetAttribute for a bad name.
  void AppendAttribute(XmlAttribute** tail, std::string_view name, std::string_view value);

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
  // text of 2 GiB or more.
  std::string_view CopyString(std::string_view text) {
    if (text.empty()) return std::string_view();
    if (text.size() > kMaxTextSize) FailTextTooLong();
    char* copy = static_cast<char*>(bytes_.Allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
  }

 private:
  static constexpr std::size_t kMaxTextSize = XmlText::kMaxSize;
  [[noreturn]] static void FailTextTooLong();

  XmlArena records_;
  XmlArena bytes_;
  XmlNode document_{XmlNodeType::Document};
};

// True for an XML 1.0 name, judged byte by byte: the first byte a letter,
// "_", ":" or a byte of 0x80 and above; further bytes also digits, "-", ".".
bool IsXmlName(std::string_view name) noexcept;

}  // namespace mf
