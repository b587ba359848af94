#include "xml/xml_path_resolver.h"

namespace mf {
namespace {

constexpr std::string_view kRootName = "CONFIG";

XmlNode* FindRoot(XmlDocument* document) {
  return document ? document->Root().FindChildElement(kRootName) : nullptr;
}

}  // namespace

void XmlPathResolver::Reset(XmlDocument* document) {
  document_ = document;
  root_ = FindRoot(document);
  resolved_.clear();
  last_path_.clear();
  last_element_ = nullptr;
  children_.clear();
  last_parent_ = nullptr;
  last_index_ = nullptr;
}

XmlNode* XmlPathResolver::Resolve(std::string_view element_path, bool create) {
  if (!root_) return nullptr;
  if (element_path.empty()) return root_;
  if (last_element_ && element_path == last_path_) return last_element_;
  if (!Split(element_path)) return nullptr;
  XmlNode* element = root_;
  for (std::size_t depth = 0; depth < parts_.size(); ++depth) {
    if (depth < resolved_.size() && resolved_[depth]->name == parts_[depth]) {
      element = resolved_[depth];
      continue;
    }
    resolved_.resize(depth);
    element = ResolvePart(*element, parts_[depth], create);
    if (!element) return nullptr;
    resolved_.push_back(element);
  }
  last_path_.assign(element_path);
  last_element_ = element;
  return element;
}

bool XmlPathResolver::Split(std::string_view element_path) {
  parts_.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < element_path.size(); ++i) {
    if (element_path[i] != '/') continue;
    if (i == start) return false;
    parts_.push_back(element_path.substr(start, i - start));
    start = i + 1;
  }
  if (start == element_path.size()) return false;
  parts_.push_back(element_path.substr(start));
  return true;
}

XmlNode* XmlPathResolver::ResolvePart(XmlNode& parent, std::string_view name, bool create) {
  XmlChildIndex& index = IndexOf(parent);
  if (XmlNode* found = index.Find(name)) return found;
  if (!create) return nullptr;
  XmlNode* child = document_->CreateElement(name);
  document_->AppendChild(parent, child);
  index.Add(child);
  return child;
}

XmlChildIndex& XmlPathResolver::IndexOf(const XmlNode& parent) {
  if (&parent != last_parent_) {
    last_index_ = &children_.try_emplace(&parent, parent).first->second;
    last_parent_ = &parent;
  }
  return *last_index_;
}

}  // namespace mf
