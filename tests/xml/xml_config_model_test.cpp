// Random sequences of store operations against the plain model of the
// store (tests/support/xml_config_model.h). Paths come in runs that share
// prefixes, then jump, so that the resolver's last path and the child
// index are both used; numbered families grow to hundreds of siblings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/xml_config_fuzz_input.h"
#include "tests/support/xml_config_model.h"
#include "tests/xml/property_seeds.h"

namespace mf {
namespace {

using store_model::Op;
using store_model::OpKind;
using testing_seeds::Random;

std::vector<std::string> Named(const std::vector<std::string>& names, bool valid) {
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (store_model::IsName(name) == valid) out.push_back(name);
  }
  return out;
}

class OpGenerator {
 public:
  // Each sequence draws its parts from a few names and families, so that
  // names meet their numbered siblings and prefixes often.
  explicit OpGenerator(std::uint64_t seed) : random_(seed) {
    const std::vector<std::string> all = Named(store_model::ElementNames(), true);
    for (std::size_t n = 1 + random_.Below(3); n > 0; --n) elements_.push_back(random_.Pick(all));
    for (std::size_t n = random_.OneIn(4) ? 2 : 1; n > 0; --n) {
      families_.push_back(random_.Pick(store_model::Families()));
      if (!random_.OneIn(4)) elements_.push_back(families_.back());  // the bare prefix
    }
  }

  std::vector<Op> Sequence() {
    std::vector<Op> ops;
    const std::size_t length = 20 + random_.Below(200);
    while (ops.size() < length) {
      if (random_.OneIn(40)) {
        Burst(ops);
      } else {
        ops.push_back(NextOp());
      }
    }
    return ops;
  }

 private:
  std::string Number() {
    switch (random_.Below(4)) {
      case 0:
        return std::to_string(random_.Below(4));
      case 1:
        return std::to_string(1 + random_.Below(30));
      case 2:
        return std::to_string(1 + random_.Below(400));
      default:
        return random_.Pick(store_model::SpecialNumbers());
    }
  }

  std::string ElementPart() {
    const std::size_t r = random_.Below(100);
    if (r < 3) return random_.Pick(invalid_elements_);
    if (r < 65) return random_.Pick(elements_);
    return random_.Pick(families_) + Number();
  }

  // Moves from the previous path: mostly to a sibling of its last part,
  // sometimes up, down, to a fresh path, or nowhere.
  std::vector<std::string> ElementParts() {
    std::vector<std::string> parts = last_;
    const std::size_t mode = random_.Below(10);
    if (mode < 4) {
      if (!parts.empty()) parts.pop_back();
      parts.push_back(ElementPart());
    } else if (mode < 6) {
      parts.resize(random_.Below(parts.size() + 1));
      if (random_.OneIn(2)) parts.push_back(ElementPart());
    } else if (mode < 7) {
      if (parts.size() < 4) parts.push_back(ElementPart());
    } else if (mode < 8) {
      parts.clear();
      for (std::size_t depth = 1 + random_.Below(3); depth > 0; --depth) {
        parts.push_back(ElementPart());
      }
    }
    last_ = parts;
    return parts;
  }

  static std::string Join(const std::vector<std::string>& parts) {
    std::string path;
    for (std::size_t i = 0; i < parts.size(); ++i) path += (i > 0 ? "/" : "") + parts[i];
    return path;
  }

  std::string AttributePart() {
    if (random_.OneIn(30)) return random_.Pick(invalid_attributes_);
    return random_.Pick(valid_attributes_);
  }

  std::string StorePath() {
    const std::vector<std::string> parts = ElementParts();
    const std::string attribute = AttributePart();
    return parts.empty() ? attribute : Join(parts) + "/" + attribute;
  }

  std::string Text() {
    const std::size_t r = random_.Below(10);
    if (r < 5) return random_.Pick(store_model::Values());
    if (r < 8) {
      std::string bytes(random_.Below(16), ' ');
      for (char& c : bytes) c = static_cast<char>(1 + random_.Below(255));
      return bytes;
    }
    return "v" + std::to_string(random_.Below(3));
  }

  std::int32_t Integer() {
    switch (random_.Below(4)) {
      case 0:
        return static_cast<std::int32_t>(random_.Below(10));
      case 1: {
        static const std::vector<std::int32_t> edges = {INT32_MIN, INT32_MAX, -1, 0};
        return random_.Pick(edges);
      }
      case 2:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(random_.Next()));
      default:
        return -static_cast<std::int32_t>(random_.Below(1000));
    }
  }

  // A read mostly names a path written shortly before, so that it finds
  // the value and reads it in one of the three forms.
  std::string ReadPath() {
    const std::size_t r = random_.Below(10);
    if (written_.empty() || r < 2) return StorePath();
    if (r < 4) return random_.Pick(written_);
    const std::size_t recent = std::min<std::size_t>(written_.size(), 8);
    return written_[written_.size() - 1 - random_.Below(recent)];
  }

  // Writes to the file are few: each one is synced to the device.
  Op NextOp() {
    // A set repeated: the same value again leaves the store unmodified.
    if (!sets_.empty() && random_.OneIn(15)) return random_.Pick(sets_);
    Op op;
    const std::size_t r = random_.Below(100);
    if (r < 45) {
      op.kind = r < 28 ? OpKind::kSetText : r < 37 ? OpKind::kSetInteger : OpKind::kSetBoolean;
      op.path = StorePath();
      written_.push_back(op.path);
    } else if (r < 83) {
      op.kind = r < 60 ? OpKind::kGetText : r < 72 ? OpKind::kGetInteger : OpKind::kGetBoolean;
      op.path = ReadPath();
    } else if (r < 90) {
      op.kind = OpKind::kChildNames;
      op.path = Join(ElementParts());
    } else if (r < 94) {
      op.kind = OpKind::kFlush;
    } else if (r < 97) {
      op.kind = OpKind::kReopen;
    } else {
      op.kind = OpKind::kRewrite;
      op.path = Join(ElementParts());
      op.place = static_cast<std::uint32_t>(random_.Below(8));
      op.name = random_.OneIn(3) ? random_.Pick(families_) + Number() : random_.Pick(elements_);
      op.attribute = random_.Pick(valid_attributes_);
    }
    op.text = Text();
    op.integer = Integer();
    op.boolean = random_.OneIn(2);
    if (r < 45) sets_.push_back(op);
    return op;
  }

  // Entries of one numbered family, as the grid save writes its cells.
  void Burst(std::vector<Op>& ops) {
    const std::string prefix = Join(ElementParts());
    const std::string family = random_.Pick(families_);
    const std::size_t first = random_.Below(3);
    const std::size_t count = 1 + random_.Below(150);
    for (std::size_t k = first; k < first + count; ++k) {
      for (const char* attribute : {"column", "row", "text"}) {
        Op op;
        op.kind = OpKind::kSetText;
        op.path =
            (prefix.empty() ? "" : prefix + "/") + family + std::to_string(k) + "/" + attribute;
        op.text = Text();
        ops.push_back(op);
      }
    }
    written_.push_back(ops.back().path);
  }

  Random random_;
  std::vector<std::string> elements_;
  std::vector<std::string> families_;
  std::vector<std::string> last_;
  std::vector<std::string> written_;
  std::vector<Op> sets_;
  const std::vector<std::string> invalid_elements_ = Named(store_model::ElementNames(), false);
  const std::vector<std::string> valid_attributes_ = Named(store_model::AttributeNames(), true);
  const std::vector<std::string> invalid_attributes_ = Named(store_model::AttributeNames(), false);
};

// A folder for the store's file, in memory where the system has one: every
// write of the store is synced to the device.
class MemoryFolder : public testing_files::ScratchFolder {
 public:
  MemoryFolder() : ScratchFolder("store-model-" + std::to_string(::getpid()), Place::kMemory) {}
};

TEST(XmlConfigModel, RandomOperationSequencesAgreeWithThePlainModel) {
  MemoryFolder folder;
  const std::string file = folder.File("store.xml");
  for (std::uint64_t seed : testing_seeds::Seeds(100)) {
    const std::vector<Op> ops = OpGenerator(seed).Sequence();
    if (!store_model::RunOps(ops, file)) continue;
    const std::vector<Op> shrunk = store_model::Shrink(ops, file);
    const std::optional<store_model::Failure> failure = store_model::RunOps(shrunk, file);
    ASSERT_TRUE(failure.has_value()) << "seed " << seed << " fails, but no shorter sequence does";
    FAIL() << "seed " << seed << " (MF_SEED=" << seed << " runs it alone): " << ops.size()
           << " operations fail; the shortest failing sequence found has " << shrunk.size() << ":\n"
           << store_model::Report(shrunk, *failure)
           << "as a store fuzzer input: " << store_model::Quote(store_model::EncodeOps(shrunk));
  }
}

}  // namespace
}  // namespace mf
