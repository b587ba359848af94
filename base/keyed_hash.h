// A hash of byte strings under a secret key, for tables whose keys come from
// files: without the key, a file cannot choose names that collide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mf {

// SipHash-2-4 of bytes under the 128-bit key (k0, k1).
std::uint64_t SipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) noexcept;

// SipHash-2-4 under a key drawn at random once per process.
std::uint64_t KeyedHash(std::string_view bytes) noexcept;

// KeyedHash for hash tables of strings, with lookup by any string type.
struct KeyedStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(KeyedHash(text));
  }
};

}  // namespace mf
