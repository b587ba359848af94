#include "xml/grid_file_keys.h"

#include <charconv>

namespace mf {

std::string_view CellKeyBuilder::Key(std::int32_t k, std::string_view attribute) {
  constexpr std::size_t kPrefixSize = kCellsPath.size() + 1 + kCellElementPrefix.size();
  if (buffer_.empty()) {
    buffer_.append(kCellsPath).append("/").append(kCellElementPrefix);
  }
  buffer_.resize(kPrefixSize);
  char digits[16];
  buffer_.append(digits, std::to_chars(digits, digits + sizeof digits, k).ptr);
  buffer_ += '/';
  buffer_ += attribute;
  return buffer_;
}

std::optional<std::int32_t> CellEntryNumber(std::string_view element_name, std::int32_t highest) {
  if (!element_name.starts_with(kCellElementPrefix)) return std::nullopt;
  std::string_view digits = element_name.substr(kCellElementPrefix.size());
  if (digits.empty() || digits[0] == '0') return std::nullopt;
  std::int32_t k = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (k > highest) return std::nullopt;
  return k;
}

}  // namespace mf
