// A plain model of the XML store, and runs that apply one sequence of
// operations to a TXMLConfig and to the model and report the first
// difference. The model keeps a tree of elements searched child by child
// for the first of a name, the modified flag, and the exact bytes the file
// must hold. Shared by the model test and the store fuzzer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "tests/support/scratch_folder.h"
#include "xml/xml_config.h"

namespace mf::store_model {

// ---------------------------------------------------------------- operations

enum class OpKind : std::uint8_t {
  kSetText,
  kSetInteger,
  kSetBoolean,
  kGetText,
  kGetInteger,
  kGetBoolean,
  kChildNames,  // ChildElementNames of an element path
  kFlush,
  kReopen,   // free the store (which flushes it), open a new one on the file
  kRewrite,  // free the store, add an element to the file, open a new one
};
inline constexpr int kOpKindCount = 10;

struct Op {
  OpKind kind = OpKind::kFlush;
  std::string path;  // a store path; an element path for kChildNames and kRewrite
  std::string text;  // value or default
  std::int32_t integer = 0;
  bool boolean = false;
  // kRewrite: the new element's name, its place among the children of the
  // element at path (modulo their count + 1), and its one attribute.
  std::string name;
  std::uint32_t place = 0;
  std::string attribute;
};

// The parts the paths are made of: bare prefixes, numbered names of several
// families (with shared prefixes, a zero, a sign, leading zeros), other
// names, and a few that are empty or not XML names.
inline const std::vector<std::string>& ElementNames() {
  static const std::vector<std::string> names = {
      "page",     "page2",  "page12", "page1",  "cell",   "cell1",  "cell12",  "cell2",
      "cells",    "cel",    "c",      "c7",     "grid",   "grid2",  "content", "content1",
      "a",        "ab",     "abc",    "cell0",  "cell01", "cell-1", "p:q",     "_x.y",
      "\xC3\xA9", "CONFIG", "x",      "page2x", "",       "1x",     "a b",     "-a"};
  return names;
}
inline const std::vector<std::string>& Families() {
  static const std::vector<std::string> families = {"cell", "page", "c", "cell1"};
  return families;
}
// Numbers around the index's limits, with leading zeros and too many digits.
inline const std::vector<std::string>& SpecialNumbers() {
  static const std::vector<std::string> numbers = {
      "0",          "00",         "01",         "007",        "63",
      "64",         "65",         "127",        "128",        "129",
      "1000",       "65536",      "999999999",  "1000000000", "2147483647",
      "2147483648", "4294967295", "4294967296", "12345678901"};
  return numbers;
}
inline const std::vector<std::string>& AttributeNames() {
  static const std::vector<std::string> names = {"x",       "text", "row",   "column", "cellcount",
                                                 "version", "v",    "cell1", "page",   "\xC3\xA9",
                                                 "",        "1",    "a b"};
  return names;
}
// Values that read back as integers or booleans in every form, and texts
// that need escaping or stand for tokens of the file.
inline const std::vector<std::string>& Values() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> v = {"", "0", "3", "-1", "  \t12", "+7", "-0", "12 ", "1.5", "abc"};
    for (const char* prefixed : {"$1F", "x1F", "0X1f", "&17", "%101", "-$80000000", "$FFFFFFFF",
                                 "0x", "0xFFFFFFFFFFFFFFFF", "0x10000000000000000"}) {
      v.emplace_back(prefixed);
    }
    for (const char* wide : {"2147483647", "-2147483648", "2147483648", "4294967297",
                             "-9223372036854775808", "9223372036854775808"}) {
      v.emplace_back(wide);
    }
    for (const char* other :
         {"True", "true", "TRUE", "FALSE", "fAlSe", "tRuE", " true", "yes", "x<y & \"z\" > 'w'",
          "\t\r\n\r", "]]>", "&amp;", "\xC3\xA9", "abcdefghijk", "abcdefghijkl"}) {
      v.emplace_back(other);
    }
    v.push_back(std::string(254, ' ') + "5");  // the longest integer text read
    v.push_back(std::string(255, ' ') + "5");  // one byte too long
    v.emplace_back(300, 'v');
    return v;
  }();
  return values;
}

// ---------------------------------------------------------------- the model

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // creation order
  std::vector<Element> children;
};

inline bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 128;
}
inline bool IsName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (!IsNameStart(b) && !(b >= '0' && b <= '9') && b != '-' && b != '.') return false;
  }
  return true;
}

inline std::vector<std::string> SplitParts(std::string_view element_path) {
  std::vector<std::string> parts;
  if (element_path.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = element_path.find('/', start);
    parts.emplace_back(element_path.substr(start, slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

struct SplitPath {
  std::vector<std::string> elements;
  std::string attribute;
  bool names_something;  // an attribute name and no empty element part
};
inline SplitPath Split(std::string_view path) {
  SplitPath split;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    split.attribute = path;
  } else {
    split.attribute = path.substr(slash + 1);
    split.elements = SplitParts(path.substr(0, slash));
    if (split.elements.empty()) split.elements.emplace_back();  // the path begins with "/"
  }
  split.names_something = !split.attribute.empty();
  for (const std::string& part : split.elements) {
    if (part.empty()) split.names_something = false;
  }
  return split;
}

inline Element* FirstChild(Element& parent, std::string_view name) {
  for (Element& child : parent.children) {
    if (child.name == name) return &child;
  }
  return nullptr;
}

inline std::string Escape(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '"') {
      out += "&quot;";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

inline void SerialiseElement(const Element& element, int depth, std::string& out) {
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  out += "\r\n" + indent + "<" + element.name;
  for (const auto& [name, value] : element.attributes) {
    out += " " + name + "=\"" + Escape(value) + "\"";
  }
  if (element.children.empty()) {
    out += "/>";
    return;
  }
  out += ">";
  for (const Element& child : element.children) SerialiseElement(child, depth + 1, out);
  out += "\r\n" + indent + "</" + element.name + ">";
}

// The bytes of the store's file holding root.
inline std::string Serialise(const Element& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  SerialiseElement(root, 0, out);
  return out + "\r\n";
}

// What an integer read gives for a stored text: value, or, for a text that
// is a number outside the 32-bit range but within the 64-bit limits, either
// the default or its low 32 bits (alternative).
struct IntegerReading {
  std::int32_t value;
  std::optional<std::int32_t> alternative;
};
inline IntegerReading ReadInteger(const std::optional<std::string>& stored,
                                  std::int32_t default_value) {
  if (!stored || stored->size() >= 256) return {default_value, std::nullopt};
  const std::string& s = *stored;
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < s.size() && s[i] == '&') {
    base = 8;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  if (i == s.size()) return {default_value, std::nullopt};
  std::uint64_t magnitude = 0;
  bool beyond_64_bits = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    unsigned digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    if (digit >= base) return {default_value, std::nullopt};
    if (magnitude > (UINT64_MAX - digit) / base) beyond_64_bits = true;
    magnitude = magnitude * base + digit;
  }
  constexpr std::uint64_t k2to31 = std::uint64_t{1} << 31;
  constexpr std::uint64_t k2to63 = std::uint64_t{1} << 63;
  if (beyond_64_bits) return {default_value, std::nullopt};
  if (negative ? magnitude <= k2to31 : magnitude < k2to31) {
    const auto value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return {static_cast<std::int32_t>(value), std::nullopt};
  }
  if (base == 10 && (negative ? magnitude > k2to63 : magnitude >= k2to63)) {
    return {default_value, std::nullopt};
  }
  const std::uint32_t low = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
  return {default_value, static_cast<std::int32_t>(low)};
}

inline std::optional<bool> ReadBoolean(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "TRUE") return true;
  if (upper == "FALSE") return false;
  return std::nullopt;
}

class Model {
 public:
  // The error message SetValue raises, or "".
  std::string Set(std::string_view path, std::string_view value) {
    const SplitPath split = Split(path);
    if (!split.names_something) return "";
    Element* element = &root_;
    for (const std::string& part : split.elements) {
      Element* child = FirstChild(*element, part);
      if (!child) {
        if (!IsName(part)) return "EDOMError in DOMDocument.CreateElement";
        element->children.push_back(Element{part, {}, {}});
        child = &element->children.back();
      }
      element = child;
    }
    for (auto& [name, old_value] : element->attributes) {
      if (name != split.attribute) continue;
      if (old_value != value) {
        old_value = value;
        modified_ = true;
      }
      return "";
    }
    if (!IsName(split.attribute)) return "EDOMError in DOMDocument.CreateAttribute";
    element->attributes.emplace_back(split.attribute, value);
    modified_ = true;
    return "";
  }

  // The stored value, or none when the read gives the default.
  std::optional<std::string> Get(std::string_view path) {
    const SplitPath split = Split(path);
    if (!split.names_something) return std::nullopt;
    const Element* element = ResolveElements(split.elements);
    if (!element) return std::nullopt;
    for (const auto& [name, value] : element->attributes) {
      if (name == split.attribute) return value;
    }
    return std::nullopt;
  }

  std::vector<std::string> ChildNames(std::string_view element_path) {
    std::vector<std::string> names;
    const std::vector<std::string> parts = SplitParts(element_path);
    const Element* element = parts.empty() ? nullptr : ResolveElements(parts);
    if (element) {
      for (const Element& child : element->children) names.push_back(child.name);
    }
    return names;
  }

  void Flush() {
    if (!modified_) return;
    file_tree_ = root_;
    modified_ = false;
  }
  // A new store on the file: the tree the file holds, or the bare root.
  void Reopen() {
    root_ = file_tree_ ? *file_tree_ : Element{"CONFIG", {}, {}};
    modified_ = false;
  }
  // Adds an element to the file's tree (from the current tree) and writes it.
  void Rewrite(const Op& op) {
    file_tree_ = root_;
    Element* parent = &*file_tree_;
    if (Element* found = ResolveElements(SplitParts(op.path), *parent)) parent = found;
    if (IsName(op.name)) {
      Element added{op.name, {}, {}};
      if (IsName(op.attribute)) added.attributes.emplace_back(op.attribute, op.text);
      const std::size_t place = op.place % (parent->children.size() + 1);
      parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(place),
                              std::move(added));
    }
  }

  bool Modified() const { return modified_; }
  // The bytes the file must hold; none when there must be no file.
  std::optional<std::string> FileBytes() const {
    if (!file_tree_) return std::nullopt;
    return Serialise(*file_tree_);
  }

 private:
  Element* ResolveElements(const std::vector<std::string>& parts) {
    return ResolveElements(parts, root_);
  }
  static Element* ResolveElements(const std::vector<std::string>& parts, Element& root) {
    Element* element = &root;
    for (const std::string& part : parts) {
      if (part.empty()) return nullptr;
      element = FirstChild(*element, part);
      if (!element) return nullptr;
    }
    return element;
  }

  Element root_{"CONFIG", {}, {}};
  bool modified_ = false;
  std::optional<Element> file_tree_;
};

// ---------------------------------------------------------------- runs

// A C++ literal for bytes, with octal escapes for all but printable ASCII.
inline std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 32 && b < 127) {
      out += c;
    } else {
      out += '\\';
      out += static_cast<char>('0' + (b >> 6));
      out += static_cast<char>('0' + ((b >> 3) & 7));
      out += static_cast<char>('0' + (b & 7));
    }
  }
  return out + "\"";
}

inline std::string Describe(const Op& op) {
  const std::string path = Quote(op.path);
  const std::string integer = "std::int32_t{" + std::to_string(op.integer) + "}";
  const std::string boolean = op.boolean ? "true" : "false";
  switch (op.kind) {
    case OpKind::kSetText:
      return "SetValue(" + path + ", " + Quote(op.text) + ")";
    case OpKind::kSetInteger:
      return "SetValue(" + path + ", " + integer + ")";
    case OpKind::kSetBoolean:
      return "SetValue(" + path + ", " + boolean + ")";
    case OpKind::kGetText:
      return "GetValue(" + path + ", " + Quote(op.text) + ")";
    case OpKind::kGetInteger:
      return "GetValue(" + path + ", " + integer + ")";
    case OpKind::kGetBoolean:
      return "GetValue(" + path + ", " + boolean + ")";
    case OpKind::kChildNames:
      return "ChildElementNames(" + path + ")";
    case OpKind::kFlush:
      return "Flush()";
    case OpKind::kReopen:
      return "Reopen()";
    case OpKind::kRewrite:
      return "Rewrite(parent " + path + ", place " + std::to_string(op.place) + ", element " +
             Quote(op.name) + ", attribute " + Quote(op.attribute) + " = " + Quote(op.text) + ")";
  }
  return "?";
}

inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string out = "{";
  for (const std::string& name : names) out += (out.size() > 1 ? ", " : "") + Quote(name);
  return out + "}";
}

// One store and the model side by side, on one file.
class Run {
 public:
  explicit Run(std::string file_name) : file_name_(std::move(file_name)) {
    std::filesystem::remove(file_name_);
    failure_ = Open();
  }
  ~Run() {
    try {
      Close();
    } catch (...) {  // a run that did not finish reports nothing more
    }
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Applies op to both; "" when they agree, else what differs.
  std::string Apply(const Op& op) {
    if (!failure_.empty()) return failure_;
    try {
      std::string failure = ApplyToBoth(op);
      if (failure.empty() && store_->Modified() != model_.Modified()) {
        failure = std::string("Modified() is ") + (store_->Modified() ? "true" : "false");
      }
      return failure;
    } catch (const std::exception& e) {
      return std::string("raised an unexpected error: ") + e.what();
    }
  }

  // Frees the store; "" when the file then holds what the model says.
  std::string Finish() {
    if (!failure_.empty()) return failure_;
    try {
      return Close();
    } catch (const std::exception& e) {
      return std::string("raised an unexpected error: ") + e.what();
    }
  }

 private:
  std::string ApplyToBoth(const Op& op) {
    switch (op.kind) {
      case OpKind::kSetText:
        return Set(
            op, [&] { store_->SetValue(op.path, std::string_view(op.text)); }, op.text);
      case OpKind::kSetInteger:
        return Set(
            op, [&] { store_->SetValue(op.path, op.integer); }, std::to_string(op.integer));
      case OpKind::kSetBoolean:
        return Set(
            op, [&] { store_->SetValue(op.path, op.boolean); }, op.boolean ? "True" : "False");
      case OpKind::kGetText: {
        const std::string got = store_->GetValue(op.path, std::string_view(op.text));
        const std::string expected = model_.Get(op.path).value_or(op.text);
        if (got == expected) return "";
        return "gave " + Quote(got) + ", the model " + Quote(expected);
      }
      case OpKind::kGetInteger: {
        const std::int32_t got = store_->GetValue(op.path, op.integer);
        const IntegerReading expected = ReadInteger(model_.Get(op.path), op.integer);
        if (got == expected.value || got == expected.alternative) return "";
        return "gave " + std::to_string(got) + ", the model " + std::to_string(expected.value);
      }
      case OpKind::kGetBoolean: {
        const bool got = store_->GetValue(op.path, op.boolean);
        const std::optional<std::string> stored = model_.Get(op.path);
        const bool expected = stored ? ReadBoolean(*stored).value_or(op.boolean) : op.boolean;
        if (got == expected) return "";
        return std::string("gave ") + (got ? "true" : "false");
      }
      case OpKind::kChildNames: {
        std::vector<std::string> got;
        for (std::string_view name : store_->ChildElementNames(op.path)) got.emplace_back(name);
        const std::vector<std::string> expected = model_.ChildNames(op.path);
        if (got == expected) return "";
        return "gave " + JoinNames(got) + ", the model " + JoinNames(expected);
      }
      case OpKind::kFlush:
        store_->Flush();
        model_.Flush();
        return CompareFile();
      case OpKind::kReopen: {
        std::string failure = Close();
        return failure.empty() ? Open() : failure;
      }
      case OpKind::kRewrite: {
        std::string failure = Close();
        if (!failure.empty()) return failure;
        model_.Rewrite(op);
        testing_files::WriteBytes(file_name_, *model_.FileBytes());
        return Open();
      }
    }
    return "";
  }

  template <typename SetInStore>
  std::string Set(const Op& op, SetInStore set, std::string_view value) {
    std::string raised;
    try {
      set();
    } catch (const EDOMError& e) {
      raised = e.Message();
    }
    const std::string expected = model_.Set(op.path, value);
    if (raised == expected) return "";
    return "raised " + Quote(raised) + ", the model " + Quote(expected);
  }

  std::string Open() {
    store_ = std::make_unique<TXMLConfig>();
    try {
      store_->SetFilename(file_name_);
    } catch (const Exception& e) {
      return "opening raised " + e.Message();
    }
    model_.Reopen();
    return "";
  }

  // Frees the store, which flushes it.
  std::string Close() {
    if (!store_) return "";
    delete store_.release();
    model_.Flush();
    return CompareFile();
  }

  std::string CompareFile() {
    const std::optional<std::string> expected = model_.FileBytes();
    if (!std::filesystem::exists(file_name_)) {
      return expected ? "no file written; the model's:\n" + ShowFile(*expected) : "";
    }
    const std::string got = testing_files::ReadBytes(file_name_);
    if (!expected) return "wrote a file the model does not:\n" + ShowFile(got);
    if (got == *expected) return "";
    return "the file differs; written:\n" + ShowFile(got) + "    the model's:\n" +
           ShowFile(*expected);
  }

  // The file's lines, each quoted without its CR LF.
  static std::string ShowFile(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
      const std::size_t end = bytes.find("\r\n");
      out += "      " + Quote(bytes.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 2);
    }
    return out;
  }

  std::string file_name_;
  std::unique_ptr<TXMLConfig> store_;
  Model model_;
  std::string failure_;
};

struct Failure {
  std::size_t step;  // the operation that differed; ops.size() for the final check
  std::string what;
};

// Runs ops on a fresh file; the first difference, if any.
inline std::optional<Failure> RunOps(const std::vector<Op>& ops, const std::string& file_name) {
  Run run(file_name);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::string what = run.Apply(ops[i]);
    if (!what.empty()) return Failure{i, std::move(what)};
  }
  std::string what = run.Finish();
  if (!what.empty()) return Failure{ops.size(), std::move(what)};
  return std::nullopt;
}

// The shortest sequence found by removing operations from a failing one
// (chunks of halving size, then single ones) that still fails.
inline std::vector<Op> Shrink(std::vector<Op> ops, const std::string& file_name) {
  for (std::size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
    bool removed = true;
    while (removed) {
      removed = false;
      for (std::size_t start = 0; start < ops.size();) {
        std::vector<Op> fewer(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(start));
        fewer.insert(fewer.end(),
                     ops.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, ops.size())),
                     ops.end());
        if (RunOps(fewer, file_name)) {
          ops = std::move(fewer);
          removed = true;
        } else {
          start += chunk;
        }
      }
    }
  }
  return ops;
}

// The sequence, one call a line, and where and how it failed.
inline std::string Report(const std::vector<Op>& ops, const Failure& failure) {
  std::string out;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    out += "  " + std::to_string(i + 1) + ". " + Describe(ops[i]);
    if (i == failure.step) out += "  <-- " + failure.what;
    out += "\n";
  }
  if (failure.step == ops.size()) out += "  freeing the store: " + failure.what + "\n";
  return out;
}

}  // namespace mf::store_model
