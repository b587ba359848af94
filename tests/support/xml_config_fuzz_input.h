// One fuzz input for the XML store: bytes decoded into a sequence of store
// operations, run against the store's model. Shared by the fuzzer and the
// corpus replay test.
//
// Coding, per operation: a byte whose value modulo 10 is the kind, then
//   paths: a byte h (keep h >> 4 leading element parts of the previous
//          path, then add h & 7 parts), the added parts, and for a store
//          path the attribute part;
//   part:  a byte p: below 64 a name of the table, 64 to 127 a numbered
//          name (a family, then a number byte), from 128 on a literal of
//          p - 128 bytes;
//   text:  a byte t: below 128 a value of the table, else a literal of
//          ((t - 128) << 8 | next byte) bytes (byte 0 read as a space);
//   integers as four bytes, little-endian; booleans as one byte's low bit.
// Set and get operations: the path, then the value or default. Child
// names: an element path. Rewrite: an element path, a place byte, the
// element name part, the attribute part and the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/xml_config_model.h"

namespace mf::store_model {

class OpDecoder {
 public:
  OpDecoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return at_ >= size_; }

  Op Next() {
    Op op;
    op.kind = static_cast<OpKind>(Byte() % kOpKindCount);
    switch (op.kind) {
      case OpKind::kSetText:
      case OpKind::kGetText:
        op.path = Path(true);
        op.text = Text();
        break;
      case OpKind::kSetInteger:
      case OpKind::kGetInteger:
        op.path = Path(true);
        for (int i = 0; i < 4; ++i) {
          op.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(op.integer) |
                                                 std::uint32_t{Byte()} << (8 * i));
        }
        break;
      case OpKind::kSetBoolean:
      case OpKind::kGetBoolean:
        op.path = Path(true);
        op.boolean = Byte() & 1;
        break;
      case OpKind::kChildNames:
        op.path = Path(false);
        break;
      case OpKind::kRewrite:
        op.path = Path(false);
        op.place = Byte();
        op.name = Part(ElementNames());
        op.attribute = Part(AttributeNames());
        op.text = Text();
        break;
      case OpKind::kFlush:
      case OpKind::kReopen:
        break;
    }
    return op;
  }

 private:
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  std::string Bytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count && !AtEnd(); ++i) bytes += static_cast<char>(Byte());
    return bytes;
  }

  std::string Path(bool with_attribute) {
    const std::uint8_t h = Byte();
    std::size_t keep = h >> 4;
    if (keep > previous_.size()) keep = previous_.size();
    previous_.resize(keep);
    for (int i = 0; i < (h & 7); ++i) previous_.push_back(Part(ElementNames()));
    std::string path;
    for (std::size_t i = 0; i < previous_.size(); ++i) path += (i > 0 ? "/" : "") + previous_[i];
    if (!with_attribute) return path;
    const std::string attribute = Part(AttributeNames());
    return previous_.empty() ? attribute : path + "/" + attribute;
  }

  std::string Part(const std::vector<std::string>& table) {
    const std::uint8_t p = Byte();
    if (p < 64) return table[p % table.size()];
    if (p >= 128) return Bytes(p - 128u);
    const std::string& family = Families()[p % Families().size()];
    const std::uint8_t n = Byte();
    switch ((p >> 2) & 3) {
      case 0:
        return family + std::to_string(n);
      case 1:
        return family + std::to_string(n * 7 + 200);
      case 2:
        return family + SpecialNumbers()[n % SpecialNumbers().size()];
      default:
        return family + std::to_string(n % 8);
    }
  }

  std::string Text() {
    const std::uint8_t t = Byte();
    if (t < 128) return Values()[t % Values().size()];
    std::string text = Bytes(static_cast<std::size_t>(t - 128) << 8 | Byte());
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    return text;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::vector<std::string> previous_;  // the element parts of the previous path
};

// Enough operations for the store's fast paths, few enough for a quick run.
inline constexpr std::size_t kMaxFuzzOps = 400;

inline std::vector<Op> DecodeOps(const std::uint8_t* data, std::size_t size) {
  std::vector<Op> ops;
  OpDecoder decoder(data, size);
  while (!decoder.AtEnd() && ops.size() < kMaxFuzzOps) ops.push_back(decoder.Next());
  return ops;
}

// The bytes DecodeOps reads back as ops, every part and text as a literal;
// parts of up to 127 bytes, up to 7 element parts a path.
inline std::string EncodeOps(const std::vector<Op>& ops) {
  std::string out;
  auto literal_part = [&](const std::string& part) {
    out += static_cast<char>(128 + part.size());
    out += part;
  };
  auto path = [&](const std::string& path, bool with_attribute) {
    std::string elements = path;
    std::string attribute;
    if (with_attribute) {
      const std::size_t slash = path.rfind('/');
      elements = slash == std::string::npos ? "" : path.substr(0, slash);
      attribute = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    const std::vector<std::string> parts =
        with_attribute && path.find('/') != std::string::npos && elements.empty()
            ? std::vector<std::string>{""}
            : SplitParts(elements);
    out += static_cast<char>(parts.size());
    for (const std::string& part : parts) literal_part(part);
    if (with_attribute) literal_part(attribute);
  };
  auto text = [&](const std::string& text) {
    out += static_cast<char>(128 + (text.size() >> 8));
    out += static_cast<char>(text.size() & 0xFF);
    out += text;
  };
  for (const Op& op : ops) {
    out += static_cast<char>(op.kind);
    switch (op.kind) {
      case OpKind::kSetText:
      case OpKind::kGetText:
        path(op.path, true);
        text(op.text);
        break;
      case OpKind::kSetInteger:
      case OpKind::kGetInteger:
        path(op.path, true);
        for (int i = 0; i < 4; ++i) {
          out += static_cast<char>(static_cast<std::uint32_t>(op.integer) >> (8 * i));
        }
        break;
      case OpKind::kSetBoolean:
      case OpKind::kGetBoolean:
        path(op.path, true);
        out += static_cast<char>(op.boolean);
        break;
      case OpKind::kChildNames:
        path(op.path, false);
        break;
      case OpKind::kRewrite:
        path(op.path, false);
        out += static_cast<char>(op.place);
        literal_part(op.name);
        literal_part(op.attribute);
        text(op.text);
        break;
      case OpKind::kFlush:
      case OpKind::kReopen:
        break;
    }
  }
  return out;
}

// Runs the input's operations on a store and on the model over file_name;
// "" when they agree, else the shrunk sequence and how it failed.
inline std::string CheckStoreFuzzInput(const std::uint8_t* data, std::size_t size,
                                       const std::string& file_name) {
  const std::vector<Op> ops = DecodeOps(data, size);
  if (!RunOps(ops, file_name)) return "";
  const std::vector<Op> shrunk = Shrink(ops, file_name);
  const std::optional<Failure> failure = RunOps(shrunk, file_name);
  if (!failure) return "the store and the model differ (the shrunk sequence passes)";
  return "the store and the model differ:\n" + Report(shrunk, *failure);
}

}  // namespace mf::store_model
