// The XML document tree. A document owns every node, attribute and text of
// its tree in one arena: freeing a document of any depth is a single release
// without recursion. Texts are UTF-8 byte strings, never validated.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
  XmlAttribute* next = nullptr;  // creation order
};

class XmlDocument;

// A bump allocator over a list of chunks, released all at once.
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

// One node of the tree. Name: element name, PI target or document type
// name. Value: the text of text, CDATA, comment and PI nodes.
struct XmlNode {
  XmlNodeType type;
  std::string_view name;
  std::string_view value;
  XmlNode* parent = nullptr;
  XmlNode* first_child = nullptr;
  XmlNode* last_child = nullptr;
  XmlNode* next_sibling = nullptr;
  XmlAttribute* first_attribute = nullptr;  // creation order
  XmlAttribute* last_attribute = nullptr;

  explicit XmlNode(XmlNodeType node_type) : type(node_type) {}

  // The first attribute of exactly that name, or none.
  XmlAttribute* FindAttribute(std::string_view attribute_name) const;
  // The first child element of exactly that name, or none (a linear scan).
  XmlNode* FindChildElement(std::string_view element_name) const;
  // Appends a node of the same document without any checks.
  void AppendChildUnchecked(XmlNode* child) noexcept;
  // Appends an attribute at the end of the creation order without checks.
  void AppendAttributeUnchecked(XmlAttribute* attribute) noexcept;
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
  XmlNode* NewNode(XmlNodeType type);
  XmlAttribute* NewAttribute(std::string_view name, std::string_view value);
  // Copies the bytes into the arena.
  std::string_view CopyString(std::string_view text);
  void* Allocate(std::size_t size, std::size_t alignment) {
    return arena_.Allocate(size, alignment);
  }

 private:
  XmlArena arena_;
  XmlNode document_{XmlNodeType::Document};
};

// True for an XML 1.0 name, judged byte by byte: the first byte a letter,
// "_", ":" or a byte of 0x80 and above; further bytes also digits, "-", ".".
bool IsXmlName(std::string_view name) noexcept;

}  // namespace mf
