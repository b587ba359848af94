#include "xml/xml_child_index.h"

namespace mf {

XmlChildIndex::XmlChildIndex(XmlNode parent) {
  std::size_t children = 0;
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) ++children;
  first_.reserve(children);
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == XmlNodeType::Element) Add(child);
  }
}

}  // namespace mf
