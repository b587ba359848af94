/*
 * Compares TRandomSource with std::mt19937 draw by draw, and with fixed numbers for seed 5489.
 * RandSeed is the state the tests steer: Randomize sets it from the tick, a draw that finds a new
 * value there starts the sequence afresh, and that draw leaves the seed's complement behind as the
 * mark that seeding is done.
 */
#include "grid/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace mf {
namespace {

TRandomSource SourceWithTick(std::uint32_t tick) {
  return TRandomSource([tick] { return tick; });
}

TEST(RandomSource, SeedsFromTheTickAndFollowsTheReferenceSequence) {
  TRandomSource random = SourceWithTick(5489);
  random.Randomize();
  EXPECT_EQ(random.RandSeed, 5489);
  EXPECT_EQ(random.Draw(), 3499211612u);
  EXPECT_EQ(random.Draw(), 581869302u);
  EXPECT_EQ(random.RandSeed, ~5489);
}

TEST(RandomSource, NeverSeededStateSeedsWithZero) {
  TRandomSource random = SourceWithTick(0);
  std::mt19937 reference(0u);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed reference
  EXPECT_EQ(random.Draw(), reference());
}

TEST(RandomSource, RunsPastSeveralRegenerationsInStepWithTheReference) {
  TRandomSource random = SourceWithTick(1234567);
  random.Randomize();
  std::mt19937 reference(1234567u);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed reference
  // The generator makes its numbers in blocks of 624, so these 1877 draws cross a block boundary
  // three times.
  for (int i = 0; i < 624 * 3 + 5; ++i) ASSERT_EQ(random.Draw(), reference()) << "draw " << i;
}

TEST(RandomSource, ChangingTheSeedStartsAFreshSequence) {
  TRandomSource random = SourceWithTick(0);
  random.RandSeed = 5489;
  random.Draw();
  // The draw above replaced RandSeed with its complement, so writing 5489 again counts as a change
  // and the sequence restarts at its first number.
  random.RandSeed = 5489;
  EXPECT_EQ(random.Draw(), 3499211612u);
}

TEST(RandomSource, RandomScalesByTheHighWordOfTheProduct) {
  TRandomSource random = SourceWithTick(5489);
  random.Randomize();
  EXPECT_EQ(random.Random(10000), 8147);  // 3499211612 * 10000 >> 32
  EXPECT_EQ(random.Random(1), 0);
  EXPECT_EQ(random.Random(0), 0);
  // A negative bound is raised by one, then sign-extended into the product.
  std::mt19937 reference(5489u);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed reference
  // Skips the three draws made above: bounds 1 and 0 use up a draw too, although their result is
  // fixed.
  for (int i = 0; i < 3; ++i) reference();
  std::uint64_t y = reference();
  std::uint64_t expected = (static_cast<std::uint64_t>(std::int64_t{-9}) * y) >> 32;
  EXPECT_EQ(random.Random(-10), static_cast<std::int32_t>(static_cast<std::uint32_t>(expected)));
}

}  // namespace
}  // namespace mf
