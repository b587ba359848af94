/*
 * Turns element paths into nodes while reusing earlier work. Resolve first compares the path with
 * the last one and keeps the elements both share, then looks up the remaining parts in per-parent
 * name indexes, creating missing ones on request. The caches hold handles and views into the
 * document, so Reset must follow a change of document, and Forget must be told of an element while
 * it is still linked.
 */
#include "xml/xml_path_resolver.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace mf {

void XmlPathResolver::Reset(XmlDocument* document) {
  document_ = document;
  root_ = document ? document->Root().FindChildElement(kRootName) : XmlNode();
  last_path_.clear();
  ends_.clear();
  resolved_.clear();
  children_.clear();
}

namespace {

// The length of the longest common prefix, compared a word at a time:
// consecutive keys share some thirty bytes, and a byte loop costs saving
// the grid a twentieth more instructions.
std::size_t CommonPrefixLength(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t same = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; same + 8 <= limit; same += 8) {
      std::uint64_t x, y;
      // Copying through memcpy permits reads at any alignment.
      std::memcpy(&x, a.data() + same, 8);
      std::memcpy(&y, b.data() + same, 8);
      // On a little-endian machine the lowest differing bit lies in the first differing byte: if
      // that is byte 3, there are 24 to 31 trailing zeros, and dividing by 8 gives 3.
      if (x != y) return same + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    }
  }
  while (same < limit && a[same] == b[same]) ++same;
  return same;
}

// True when the parts of path from start on are all non-empty.
bool PartsAreNamed(std::string_view path, std::size_t start) {
  // Happens for "a/" when "a" is already shared: start is 2, the path's size, and the part after
  // the slash is empty.
  if (start == path.size()) return false;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (path[i] == '/' && (i == start || path[i - 1] == '/')) return false;
  }
  return path.back() != '/';
}

}  // namespace

XmlNode XmlPathResolver::Resolve(std::string_view element_path, bool create) {
  if (!root_) return XmlNode();
  if (element_path.empty()) return root_;
  if (!ends_.empty() && ends_.back() == element_path.size() &&
      std::string_view(last_path_).starts_with(element_path)) {
    return resolved_.back();  // the same path as last time
  }
  const std::size_t shared = SharedDepth(element_path);
  if (shared > 0 && ends_[shared - 1] == element_path.size()) return resolved_[shared - 1];
  std::size_t start = shared > 0 ? ends_[shared - 1] + 1 : 0;
  // Checked before anything is created, so "a//b" does not leave a new "a" behind.
  if (!PartsAreNamed(element_path, start)) return XmlNode();

  // ends_ and resolved_ stay the same length, and last_path_ changes along with them. A part that
  // fails later leaves the parts before it cached and usable.
  ends_.resize(shared);
  resolved_.resize(shared);
  last_path_.assign(element_path);  // bytes past the last end are never relied on
  XmlNode element = shared > 0 ? resolved_.back() : root_;
  while (start < element_path.size()) {
    std::size_t end = element_path.find('/', start);
    if (end == std::string_view::npos) end = element_path.size();
    element = ResolvePart(element, element_path.substr(start, end - start), create);
    if (!element) return XmlNode();
    ends_.push_back(end);
    resolved_.push_back(element);
    start = end + 1;
  }
  return element;
}

std::size_t XmlPathResolver::SharedDepth(std::string_view element_path) const {
  const std::size_t same = CommonPrefixLength(element_path, last_path_);
  std::size_t depth = 0;
  // An end counts only at a part boundary in the new path too. After "grid/con", the path
  // "grid/content" shares 8 bytes, but its byte 8 is "t", so the depth is 1.
  while (depth < ends_.size() && ends_[depth] <= same &&
         (ends_[depth] == element_path.size() || element_path[ends_[depth]] == '/')) {
    ++depth;
  }
  return depth;
}

XmlNode XmlPathResolver::ResolvePart(XmlNode parent, std::string_view name, bool create) {
  ChildIndex& index = IndexOf(parent);
  const auto found = index.find(name);
  if (found != index.end()) return found->second;
  if (!create) return XmlNode();
  const XmlNode child = document_->CreateElement(name);
  document_->AppendChild(parent, child);
  // The key is the element's own name, held by the document; the name argument is a view into the
  // caller's path and may not outlive the call.
  index.emplace_hint(found, child.Name(), child);
  return child;
}

void XmlPathResolver::Forget(XmlNode element) {
  if (element == root_) {
    Reset(document_);
    root_ = XmlNode();
    return;
  }
  const auto at = std::find(resolved_.begin(), resolved_.end(), element);
  // Cuts the cached path at the element, dropping it and what lies below; if it is not on the
  // path, nothing is cut.
  ends_.resize(static_cast<std::size_t>(at - resolved_.begin()));
  resolved_.erase(at, resolved_.end());
  // The parent's whole index goes, not just one entry: a later sibling of the same name may now be
  // the first, and rebuilding finds it.
  children_.erase(element.Parent());
  // The subtree in document order, without recursion: it may be deep.
  XmlNode node = element;
  while (node) {
    children_.erase(node);
    if (node.FirstChild()) {
      node = node.FirstChild();
      continue;
    }
    while (node != element && !node.NextSibling()) node = node.Parent();
    node = node == element ? XmlNode() : node.NextSibling();
  }
}

XmlPathResolver::ChildIndex& XmlPathResolver::IndexOf(XmlNode parent) {
  const auto [at, added] = children_.try_emplace(parent);
  if (added) {
    for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
      // try_emplace keeps the first of several children with one name, the same choice
      // FindChildElement makes.
      if (child.Type() == XmlNodeType::Element) at->second.try_emplace(child.Name(), child);
    }
  }
  return at->second;
}

}  // namespace mf
