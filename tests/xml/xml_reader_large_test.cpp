// Inputs of gigabytes, made as they are read: slow under the sanitizers,
// hence their own suite under the CTest label "large".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <streambuf>
#include <vector>

#include "base/exceptions.h"
#include "xml/xml_reader.h"

namespace mf {
namespace {

// "<r>", then spaces up to a byte 1 beyond 2^31 bytes.
class LongLineBuffer : public std::streambuf {
 public:
  static constexpr std::int64_t kSpaces = (std::int64_t{1} << 31) + 5;
  static constexpr std::int64_t kSize = kSpaces + 4;

 protected:
  int_type underflow() override {
    if (at_ == kSize) return traits_type::eof();
    const std::int64_t n = std::min(static_cast<std::int64_t>(block_.size()), kSize - at_);
    std::memset(block_.data(), ' ', static_cast<std::size_t>(n));
    const auto put = [&](std::int64_t offset, char c) {
      if (offset >= at_ && offset < at_ + n) block_[static_cast<std::size_t>(offset - at_)] = c;
    };
    put(0, '<');
    put(1, 'r');
    put(2, '>');
    put(kSize - 1, '\x01');
    at_ += n;
    setg(block_.data(), block_.data(), block_.data() + n);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  std::vector<char> block_ = std::vector<char>(std::size_t{1} << 16);
  std::int64_t at_ = 0;
};

TEST(XmlReaderLarge, PositionsBeyondTwoGigabytesAreTrue) {
  LongLineBuffer buffer;
  std::istream stream(&buffer);
  XmlDocument document;
  try {
    ReadXMLFile(document, stream, "stream:",
                xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue);
    FAIL() << "accepted";
  } catch (const EXMLReadError& e) {
    EXPECT_EQ(e.LinePos(), LongLineBuffer::kSpaces + 4);
    EXPECT_EQ(e.Message(), "In 'stream:' (line 1 pos 2147483657): Invalid character");
  }
}

}  // namespace
}  // namespace mf
