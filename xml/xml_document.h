// The XML document tree, seen through small handles. A document owns every
// node, attribute and text of its tree; a handle is a plain reference to one
// of them, valid while the document lives, and changes go through the
// document. Texts are UTF-8 byte strings, never validated. How the tree is
// laid out is private to the tree, the reader and the writer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

namespace xml_tree {
struct Node;
struct Attribute;
class Tree;
struct Access;
}  // namespace xml_tree

// One attribute of an element, or none.
class XmlAttribute {
 public:
  XmlAttribute() noexcept = default;
  explicit operator bool() const noexcept { return record_ != nullptr; }

  std::string_view Name() const noexcept;
  std::string_view Value() const noexcept;

 private:
  friend struct xml_tree::Access;
  const xml_tree::Attribute* record_ = nullptr;
};

// One node of a document, or none.
class XmlNode {
 public:
  XmlNode() noexcept = default;
  explicit operator bool() const noexcept { return record_ != nullptr; }
  friend bool operator==(XmlNode a, XmlNode b) noexcept { return a.record_ == b.record_; }
  friend bool operator<(XmlNode a, XmlNode b) noexcept {
    return std::less<>()(a.record_, b.record_);
  }

  XmlNodeType Type() const noexcept;
  // Element name, processing instruction target or document type name.
  std::string_view Name() const noexcept;
  // The text of text, CDATA, comment and processing instruction nodes.
  std::string_view Value() const noexcept;
  XmlNode Parent() const noexcept;
  XmlNode FirstChild() const noexcept;
  XmlNode NextSibling() const noexcept;
  // The attribute of exactly that name, or none.
  XmlAttribute FindAttribute(std::string_view name) const noexcept;
  // The first child element of exactly that name, or none (a linear scan).
  XmlNode FindChildElement(std::string_view name) const noexcept;

 private:
  friend struct xml_tree::Access;
  xml_tree::Node* record_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // The document node, parent of the root element.
  XmlNode Root() const noexcept;
  // The document's first child element, or none.
  XmlNode DocumentElement() const noexcept;

  // A new element, not yet in the tree. EDOMError "EDOMError in
  // DOMDocument.CreateElement" for a name that is not an XML name.
  XmlNode CreateElement(std::string_view name);
  // Appends child, a node of this document, to parent. A second element
  // under the document node fails with EDOMHierarchyRequest
  // "EDOMHierarchyRequest in Document.InsertBefore".
  void AppendChild(XmlNode parent, XmlNode child);
  // Gives the element's attribute the value, adding it last in creation
  // order when it is missing; true when it was added or its value changed.
  // EDOMError "EDOMError in DOMDocument.CreateAttribute" when a missing
  // attribute's name is not an XML name.
  bool SetAttribute(XmlNode element, std::string_view name, std::string_view value);

 private:
  friend struct xml_tree::Access;
  std::unique_ptr<xml_tree::Tree> tree_;
};

}  // namespace mf
