// Finds the element named by the element parts of a store path, below the
// root "CONFIG": the store's one index. Remembers the element resolved last
// at each depth, so a path sharing a prefix with the previous one resolves
// that prefix without any search, and finds a child by name through a
// per-parent sorted index built the first time that parent is searched.
//
// Both memories hold elements of the document: an element that leaves it
// must be forgotten first (Forget), or a later lookup may return it.
// Elements added through Resolve are recorded; nothing else may add them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_document.h"

namespace mf {

class XmlPathResolver {
 public:
  // The store's root element.
  static constexpr std::string_view kRootName = "CONFIG";

  // Forgets everything and starts over on document (may be none).
  void Reset(XmlDocument* document);

  // The element that element_path names: element names separated by "/",
  // the root itself for the empty path. None when the document has no root
  // "CONFIG", when a part is empty, or, without create, when an element is
  // missing. With create, missing elements are appended to their parents
  // (EDOMError for a part that is not an XML name; the elements created
  // before it remain).
  XmlNode Resolve(std::string_view element_path, bool create);

  // Drops every memory of element and of the elements below it, and the
  // index of its parent's children, which is rebuilt at its next search.
  // Called before element is taken out of the document.
  void Forget(XmlNode element);

 private:
  // The number of leading parts element_path shares with the path resolved last.
  std::size_t SharedDepth(std::string_view element_path) const;
  XmlNode ResolvePart(XmlNode parent, std::string_view name, bool create);
  // Any strict order of names serves the index: by length, then from the
  // last byte, where siblings such as cell17 and cell18 differ, without a
  // call per comparison.
  struct NameOrder {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
      if (a.size() != b.size()) return a.size() < b.size();
      for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i];
      }
      return false;
    }
  };
  // The element children of one parent by name, the first of each name;
  // the names are the tree's own.
  using ChildIndex = std::map<std::string_view, XmlNode, NameOrder>;
  ChildIndex& IndexOf(XmlNode parent);

  XmlDocument* document_ = nullptr;
  XmlNode root_;
  // The element path resolved last; per depth below the root, the end of
  // its part in that path and the element it resolved to.
  std::string last_path_;
  std::vector<std::size_t> ends_;
  std::vector<XmlNode> resolved_;
  std::map<XmlNode, ChildIndex> children_;
};

}  // namespace mf
