/*
 * Computes SipHash-2-4 over a byte string, eight bytes at a time, and offers it under a key shared
 * by the whole process. The key is drawn at the first KeyedHash call and then stays fixed, so
 * equal strings hash alike within a run but not across runs; the values must not be stored.
 */
#include "base/keyed_hash.h"

#include <bit>
#include <chrono>
#include <cstddef>
#include <random>

namespace mf {
namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() noexcept {
    v0 += v1;
    v1 = std::rotl(v1, 13) ^ v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = std::rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = std::rotl(v1, 17) ^ v2;
    v2 = std::rotl(v2, 32);
  }
  void Compress(std::uint64_t word) noexcept {
    v3 ^= word;
    Round();
    Round();
    v0 ^= word;
  }
};

// Up to eight bytes as a little-endian word.
std::uint64_t LittleEndianWord(const unsigned char* bytes, std::size_t count) noexcept {
  // Built by shifts, so the result is the same on any byte order and data needs no alignment; a
  // count of 0 gives 0.
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

struct ProcessKey {
  std::uint64_t k0, k1;
};

// The system's random source; where it fails, the clock and an address,
// which a file cannot know in advance either.
ProcessKey DrawProcessKey() noexcept {
  // random_device may throw, which must not leave this noexcept function.
  try {
    std::random_device device;
    auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
    const std::uint64_t k0 = word();
    return {k0, word()};
  } catch (...) {
    static const int anchor = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return {static_cast<std::uint64_t>(ticks), reinterpret_cast<std::uintptr_t>(&anchor)};
  }
}

}  // namespace

std::uint64_t SipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) noexcept {
  SipState s{k0 ^ 0x736f6d6570736575, k1 ^ 0x646f72616e646f6d, k0 ^ 0x6c7967656e657261,
             k1 ^ 0x7465646279746573};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The size rounded down to a multiple of 8: 13 bytes give 8, leaving 5 for the last word.
  const std::size_t whole = bytes.size() & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) s.Compress(LittleEndianWord(data + i, 8));
  // At most seven bytes remain, so the top byte is free for the length modulo 256. This word is
  // compressed even for empty input.
  s.Compress((std::uint64_t{bytes.size()} << 56) |
             LittleEndianWord(data + whole, bytes.size() - whole));
  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t KeyedHash(std::string_view bytes) noexcept {
  static const ProcessKey key = DrawProcessKey();
  return SipHash24(key.k0, key.k1, bytes);
}

}  // namespace mf
