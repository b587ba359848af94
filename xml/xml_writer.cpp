/*
 * Serialises a document tree into an output buffer by walking its child, sibling and parent links
 * in a loop, with a depth counter in place of a stack. Start tags are written on the way down and
 * end tags on the way back up. Line breaks come before a node, not after it, and one shared field,
 * the depth of the outermost element being written inline, switches them off for everything inside
 * that element. Names and values are passed on as bytes without conversion, so they must already
 * be UTF-8 to match the declaration.
 */
#include "xml/xml_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "xml/xml_tree.h"

namespace mf {
namespace {

using xml_tree::Attribute;
using xml_tree::Node;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kLineBreak = "\r\n";

enum class EscapeSet { AttributeRaw, AttributeReferences, Text };

// Which bytes a set replaces.
constexpr std::array<bool, 256> MakeEscapeTable(EscapeSet set) {
  std::array<bool, 256> table{};
  table['&'] = true;
  table['<'] = true;
  if (set != EscapeSet::Text) table['"'] = true;
  if (set == EscapeSet::Text) table['>'] = true;
  // XML parsers turn a raw tab or line break in an attribute value into a space, so these are
  // written as references to survive being read back.
  if (set != EscapeSet::AttributeRaw) {
    for (int c = 1; c < 32; ++c) table[c] = true;
    // Tab and LF survive in element content, but CR stays in the table because parsers normalise a
    // raw CR to LF.
    if (set == EscapeSet::Text) table['\t'] = table['\n'] = false;
  }
  return table;
}

constexpr std::array<bool, 256> kAttributeRaw = MakeEscapeTable(EscapeSet::AttributeRaw);
constexpr std::array<bool, 256> kAttributeReferences =
    MakeEscapeTable(EscapeSet::AttributeReferences);
constexpr std::array<bool, 256> kText = MakeEscapeTable(EscapeSet::Text);

void AppendCharacterReference(unsigned char c, OutputBuffer& out) {
  char reference[8] = {'&', '#'};
  std::size_t size = 2;
  // Two digits are enough, as the tables send only bytes 1 to 31 here: 9 gives &#9; and 13 gives
  // &#13;.
  if (c >= 10) reference[size++] = static_cast<char>('0' + c / 10);
  reference[size++] = static_cast<char>('0' + c % 10);
  reference[size++] = ';';
  out.Append(std::string_view(reference, size));
}

void AppendEscaped(std::string_view text, const std::array<bool, 256>& table, OutputBuffer& out) {
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!table[c]) continue;
    // Flushes the unescaped bytes since the last replacement in one piece: a<b goes out as a, &lt;
    // and b.
    out.Append(text.substr(run_start, i - run_start));
    run_start = i + 1;
    switch (c) {
      case '"':
        out.Append("&quot;");
        break;
      case '&':
        out.Append("&amp;");
        break;
      case '<':
        out.Append("&lt;");
        break;
      case '>':
        out.Append("&gt;");
        break;
      default:
        AppendCharacterReference(c, out);
    }
  }
  out.Append(text.substr(run_start));
}

// Writes the tree without recursion, so that any depth read from a file can
// be written back. Inside an element that holds text or CDATA, children are
// written inline so that no whitespace is added to its content.
class TreeWriter {
 public:
  TreeWriter(TXMLWriterFlags flags, XmlContent content, OutputBuffer& out)
      : may_hold_text_(content == XmlContent::Any),
        attribute_table_(flags & xwfSpecialCharsInAttributeValue ? kAttributeRaw
                                                                 : kAttributeReferences),
        out_(out) {}

  void Write(const Node& document) {
    out_.Append(kDeclaration);
    const Node* node = document.first_child;
    int depth = 0;
    while (node) {
      // The first break also separates the declaration from the first node.
      if (inline_depth_ < 0) LineBreak(depth);
      if (node->type != XmlNodeType::Element) {
        WriteLeaf(*node);
      } else if (node->first_child) {
        StartTag(*node);
        out_.Append('>');
        // Set only when no outer element is inline already; a nested element taking over would let
        // indentation resume before the outer one ends. In <a><b>t</b></a>, b sets it to 1, so t
        // and </b> follow without breaks, and </a> gets its own line again.
        if (inline_depth_ < 0 && may_hold_text_ && HoldsText(*node)) inline_depth_ = depth;
        node = node->first_child;
        ++depth;
        continue;
      } else {
        StartTag(*node);
        out_.Append("/>");
      }
      node = NextAfter(node, depth);
    }
    // Nodes put their break in front, so the last line is ended here; an empty document is just
    // the declaration and this break.
    out_.Append(kLineBreak);
    out_.Finish();
  }

 private:
  // The next node in document order after a finished subtree, closing the
  // elements left on the way up; none at the end of the document.
  const Node* NextAfter(const Node* node, int& depth) {
    while (!node->next_sibling) {
      node = node->parent;
      // Lowered before EndTag, so that the end tag gets the same depth as its start tag.
      --depth;
      if (!node || node->type == XmlNodeType::Document) return nullptr;
      EndTag(*node, depth);
    }
    return node->next_sibling;
  }

  // Looks at direct children only; text deeper down makes its own parent inline, not this element.
  static bool HoldsText(const Node& element) {
    for (const Node* child = element.first_child; child; child = child->next_sibling) {
      if (child->type == XmlNodeType::Text || child->type == XmlNodeType::CData) return true;
    }
    return false;
  }

  // CR LF and two spaces per level.
  void LineBreak(int depth) {
    static constexpr std::string_view kIndented =
        "\r\n                                                                ";
    std::size_t spaces = 2 * static_cast<std::size_t>(depth);
    std::size_t first = std::min(spaces, kIndented.size() - kLineBreak.size());
    out_.Append(kIndented.substr(0, kLineBreak.size() + first));
    // Indentation longer than the literal is completed in further pieces of at most 64 spaces;
    // depth 3 needs just one Append of 8 bytes.
    for (spaces -= first; spaces > 0; spaces -= std::min<std::size_t>(spaces, 64)) {
      out_.Append(kIndented.substr(kLineBreak.size(), std::min<std::size_t>(spaces, 64)));
    }
  }

  // Leaves the tag open so that Write can end it with > or />.
  void StartTag(const Node& element) {
    out_.Append('<');
    out_.Append(element.name);
    for (const Attribute* a = element.first_attribute; a; a = a->next) {
      out_.Append(' ');
      out_.Append(a->name);
      out_.Append("=\"");
      AppendEscaped(a->value, attribute_table_, out_);
      out_.Append('"');
    }
  }

  void EndTag(const Node& element, int depth) {
    // The break is decided before the inline state is cleared. The other way round, the closing
    // tag of an inline element would be preceded by whitespace that becomes part of its content.
    if (inline_depth_ < 0) LineBreak(depth);
    if (inline_depth_ == depth) inline_depth_ = -1;
    out_.Append("</");
    out_.Append(element.name);
    out_.Append('>');
  }

  void WriteLeaf(const Node& node) {
    switch (node.type) {
      case XmlNodeType::Text:
        AppendEscaped(node.value, kText, out_);
        break;
      case XmlNodeType::CData:  // holds no "]]>": the reader ends a section there
        out_.Append("<![CDATA[");
        out_.Append(node.value);
        out_.Append("]]>");
        break;
      case XmlNodeType::Comment:
        out_.Append("<!--");
        out_.Append(node.value);
        out_.Append("-->");
        break;
      case XmlNodeType::ProcessingInstruction:
        out_.Append("<?");
        out_.Append(node.name);
        // Without a value the space is dropped, giving <?name?>.
        if (!node.value.empty()) {
          out_.Append(' ');
          out_.Append(node.value);
        }
        out_.Append("?>");
        break;
      case XmlNodeType::DocumentType:
        out_.Append("<!DOCTYPE ");
        out_.Append(node.name);
        out_.Append('>');
        break;
      default:
        break;
    }
  }

  // When false, the scan for text children is skipped and every element is indented, so a text
  // node would gain whitespace around it.
  const bool may_hold_text_;
  // Refers to one of the namespace-level tables, which outlive the writer.
  const std::array<bool, 256>& attribute_table_;
  OutputBuffer& out_;
  int inline_depth_ = -1;  // depth of the element whose content is written inline
};

}  // namespace

void WriteXMLDocument(const XmlDocument& document, TXMLWriterFlags flags, OutputBuffer& out,
                      XmlContent content) {
  TreeWriter(flags, content, out).Write(*xml_tree::Access::RecordOf(document.Root()));
}

}  // namespace mf
