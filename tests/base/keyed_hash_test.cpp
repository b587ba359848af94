/*
 * Checks SipHash24 against known results, and that KeyedHash repeats itself within a process and
 * tells two texts apart.
 */
#include "base/keyed_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace mf {
namespace {

// The published vectors: key 00 01 .. 0f, messages 00 01 .. of each length.
TEST(KeyedHash, SipHashMatchesThePublishedVectors) {
  // The key bytes are read as two little-endian words: 00 to 07 form k0, 08 to 0f form k1.
  const std::uint64_t k0 = 0x0706050403020100, k1 = 0x0f0e0d0c0b0a0908;
  std::string message;
  for (int i = 0; i < 15; ++i) message.push_back(static_cast<char>(i));
  EXPECT_EQ(SipHash24(k0, k1, ""), 0x726fdb47dd0e0e31u);
  EXPECT_EQ(SipHash24(k0, k1, message), 0xa129ca6149be45e5u);
}

TEST(KeyedHash, TheProcessKeyIsStableAndNotZero) {
  EXPECT_EQ(KeyedHash("cell1"), KeyedHash("cell1"));
  EXPECT_NE(KeyedHash("cell1"), KeyedHash("cell2"));
  EXPECT_NE(KeyedHash("cell1"), SipHash24(0, 0, "cell1"));
}

}  // namespace
}  // namespace mf
