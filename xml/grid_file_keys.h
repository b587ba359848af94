// The store paths of the grid file's cell entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

inline constexpr std::string_view kCellsPath = "grid/content/cells";
inline constexpr std::string_view kCellCountPath = "grid/content/cells/cellcount";
inline constexpr std::string_view kCellElementPrefix = "cell";

// Builds "grid/content/cells/cell<k>/<attribute>" in one reused buffer.
class CellKeyBuilder {
 public:
  std::string_view Key(std::int32_t k, std::string_view attribute);

 private:
  std::string buffer_;
  std::int32_t k_ = 0;           // the entry number in the buffer, 0 for none
  std::size_t element_end_ = 0;  // the end of "cell<k>/" in the buffer
};

// The entry number of an element named "cell<k>" (k in decimal without
// leading zeros, 1 <= k <= highest), or none for any other name.
std::optional<std::int32_t> CellEntryNumber(std::string_view element_name, std::int32_t highest);

}  // namespace mf
