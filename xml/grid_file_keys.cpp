/*
 * Maps a cell entry's number to its store paths and an element name back to its number, so that
 * saving and loading agree on the naming.
 */
#include "xml/grid_file_keys.h"

#include <charconv>

namespace mf {

std::string_view CellKeyBuilder::Key(std::int32_t k, std::string_view attribute) {
  // The returned view is valid until the next call. For the same k only the attribute is replaced;
  // the empty test makes a first call with k = 0 build the prefix.
  if (k != k_ || buffer_.empty()) {
    buffer_.assign(kCellsPath).append("/").append(kCellElementPrefix);
    char digits[16];
    buffer_.append(digits, std::to_chars(digits, digits + sizeof digits, k).ptr);
    buffer_ += '/';
    k_ = k;
    element_end_ = buffer_.size();
  }
  buffer_.resize(element_end_);
  buffer_ += attribute;
  return buffer_;
}

std::optional<std::int32_t> CellEntryNumber(std::string_view element_name, std::int32_t highest) {
  if (!element_name.starts_with(kCellElementPrefix)) return std::nullopt;
  std::string_view digits = element_name.substr(kCellElementPrefix.size());
  // Decimal digits only, without a sign or a leading zero.
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return std::nullopt;
  std::int32_t k = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  // A number beyond 32 bits gives an error, and "cell12x" stops before the end; both yield none.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (k > highest) return std::nullopt;
  return k;
}

}  // namespace mf
