// Finds the element named by the element parts of a store path, below the
// root "CONFIG". Remembers the element resolved last at each depth, so a
// path sharing a prefix with the previous one resolves that prefix without
// any search, and finds a child by name through a per-parent index built
// the first time that parent is searched.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/dom.h"

namespace mf {

class XmlPathResolver {
 public:
  // Forgets everything and starts over on document (may be none).
  void Reset(XmlDocument* document);

  // The element at the end of parts, or none when the document has no root
  // "CONFIG" or, without create, when an element is missing. With create,
  // missing elements are appended to their parents (EDOMError for a part
  // that is not an XML name; the elements created before it remain).
  XmlNode* Resolve(const std::vector<std::string_view>& parts, bool create);

 private:
  using ChildIndex = std::unordered_map<std::string_view, XmlNode*>;

  XmlNode* ResolvePart(XmlNode& parent, std::string_view name, bool create);
  ChildIndex& IndexOf(const XmlNode& parent);

  XmlDocument* document_ = nullptr;
  XmlNode* root_ = nullptr;
  std::vector<XmlNode*> resolved_;  // per depth below the root
  std::unordered_map<const XmlNode*, ChildIndex> children_;
};

}  // namespace mf
