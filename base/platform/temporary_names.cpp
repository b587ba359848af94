/*
 * Builds the names of temporary files and sweeps leftover ones from the target's folder. A sweep
 * lists the folder's regular files, keeps the names that match the pattern TemporaryNameOf writes,
 * and hands a bounded number of them to RemoveOwnFileUnlessHeld. Builder and matcher must change
 * together, or leftovers are no longer recognised.
 */
#include "base/platform/temporary_names.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/platform/file_system.h"

namespace mf::platform {
namespace {

constexpr std::string_view kInfix = ".~";
constexpr std::string_view kSuffix = ".tmp";
// Removals tried per sweep; a killed save leaves one file.
constexpr std::size_t kTriesPerSweep = 16;

// True when name (without folder) is a temporary name of the target's
// own name (without folder).
bool IsTemporaryNameOf(std::string_view target_name, std::string_view name) {
  const std::size_t fixed = target_name.size() + kInfix.size() + kSuffix.size();
  // At least one digit is required: for a.xml the fixed part is 5 + 2 + 4 = 11 characters, so
  // a.xml.~.tmp fails and a.xml.~7.tmp goes on to the checks below.
  if (name.size() <= fixed || name.substr(0, target_name.size()) != target_name) return false;
  name.remove_prefix(target_name.size());
  if (name.substr(0, kInfix.size()) != kInfix || !name.ends_with(kSuffix)) return false;
  const std::string_view serial =
      name.substr(kInfix.size(), name.size() - kInfix.size() - kSuffix.size());
  return std::all_of(serial.begin(), serial.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string TemporaryNameOf(const std::string& target, unsigned serial) {
  return target + std::string(kInfix) + std::to_string(serial) + std::string(kSuffix);
}

int RemoveStaleTemporaries(const std::string& target) {
  static std::size_t start = 0;
  const std::string folder = DirectoryPart(target);
  const std::string_view target_name = std::string_view(target).substr(folder.size());
  std::vector<std::string> names = RegularFileNamesInFolder(folder);
  std::erase_if(names,
                [&](const std::string& name) { return !IsTemporaryNameOf(target_name, name); });
  const std::size_t tries = std::min(names.size(), kTriesPerSweep);
  int removed = 0;
  for (std::size_t i = 0; i < tries; ++i) {
    // With 20 names that cannot be removed and start at 0, one call tries 0 to 15 and the next 16
    // to 19, then 0 to 11. An empty list makes tries 0, so the modulo never divides by zero.
    if (RemoveOwnFileUnlessHeld(folder + names[(start + i) % names.size()]) == 0) ++removed;
  }
  start += tries;
  return removed;
}

}  // namespace mf::platform
