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
  children_.clear();
}

XmlNode* XmlPathResolver::Resolve(const std::vector<std::string_view>& parts, bool create) {
  if (!root_) return nullptr;
  XmlNode* element = root_;
  for (std::size_t depth = 0; depth < parts.size(); ++depth) {
    if (depth < resolved_.size() && resolved_[depth]->name == parts[depth]) {
      element = resolved_[depth];
      continue;
    }
    resolved_.resize(depth);
    element = ResolvePart(*element, parts[depth], create);
    if (!element) return nullptr;
    resolved_.push_back(element);
  }
  return element;
}

XmlNode* XmlPathResolver::ResolvePart(XmlNode& parent, std::string_view name, bool create) {
  ChildIndex& index = IndexOf(parent);
  auto found = index.find(name);
  if (found != index.end()) return found->second;
  if (!create) return nullptr;
  XmlNode* child = document_->CreateElement(name);
  document_->AppendChild(parent, child);
  index.emplace(child->name, child);
  return child;
}

XmlPathResolver::ChildIndex& XmlPathResolver::IndexOf(const XmlNode& parent) {
  auto [entry, added] = children_.try_emplace(&parent);
  if (added) {
    for (XmlNode* child = parent.first_child; child; child = child->next_sibling) {
      if (child->type == XmlNodeType::Element) entry->second.try_emplace(child->name, child);
    }
  }
  return entry->second;
}

}  // namespace mf
