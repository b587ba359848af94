#include "xml/xml_child_index.h"

namespace mf {

XmlChildIndex::XmlChildIndex(XmlNode parent) {
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == XmlNodeType::Element) Add(child);
  }
}

}  // namespace mf
