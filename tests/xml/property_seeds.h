// Seeds and random numbers for the randomised tests. By default a test runs
// the seeds 1 to its own count; MF_SEEDS=n runs 1 to n instead, and
// MF_SEED=s runs the seed s alone (the one a failure names).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace mf::testing_seeds {

inline std::vector<std::uint64_t> Seeds(std::uint64_t default_count) {
  if (const char* one = std::getenv("MF_SEED")) return {std::stoull(one)};
  std::uint64_t count = default_count;
  if (const char* many = std::getenv("MF_SEEDS")) count = std::stoull(many);
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t seed = 1; seed <= count; ++seed) seeds.push_back(seed);
  return seeds;
}

// SplitMix64: the same numbers from a seed with every compiler and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1 (n > 0).
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

 private:
  std::uint64_t state_;
};

}  // namespace mf::testing_seeds
