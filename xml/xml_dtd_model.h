// What the reader keeps of a document type declaration: the declared
// entities and the attribute defaults, each taken from its first declaration.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_tree.h"

namespace mf {

struct XmlEntity {
  std::string name;
  std::string replacement;  // internal entities: the text a reference stands for
  bool parameter = false;
  bool external = false;  // has a system or public identifier; never read
  bool unparsed = false;  // external with a notation (NDATA)
  bool in_use = false;    // being expanded: a reference to it now is recursive
};

struct XmlAttributeDeclaration {
  xml_tree::Text name;  // texts of the document being read
  xml_tree::Text default_value;
  bool has_default = false;
};

class XmlDtdModel {
 public:
  // Adds the entity unless one of that name and kind exists; false then.
  bool AddEntity(XmlEntity entity);
  XmlEntity* FindEntity(std::string_view name, bool parameter);

  // Adds the declaration unless the element has one for that attribute.
  void AddAttribute(std::string_view element, const XmlAttributeDeclaration& declaration);
  // The declared attributes of an element that carry a default, or none:
  // a start tag walks only those.
  const std::vector<XmlAttributeDeclaration>* AttributeDefaults(std::string_view element) const;
  bool HasAttributeDefaults() const { return has_defaults_; }

 private:
  using EntityMap = std::map<std::string, XmlEntity, std::less<>>;
  EntityMap general_;
  EntityMap parameter_;
  struct ElementAttributes {
    std::vector<XmlAttributeDeclaration> defaults;  // in declaration order
    std::set<std::string, std::less<>> names;       // of all declarations
  };
  std::map<std::string, ElementAttributes, std::less<>> attributes_;
  bool has_defaults_ = false;
};

}  // namespace mf
