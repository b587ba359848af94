/*
 * Builds the names of temporary files and finds them again by the same pattern. The cleanup lists
 * the target's folder, keeps the names that match the target's own name, and tries to remove each.
 * Both directions share the infix and suffix below, so a change there leaves files with the old
 * pattern unrecognised.
 */
#include "xml/xml_temporary_names.h"

#include <algorithm>
#include <string_view>

#include "base/platform/file_system.h"
#include "xml/xml_text_helpers.h"

namespace mf {
namespace {

constexpr std::string_view kInfix = ".~";
constexpr std::string_view kSuffix = ".tmp";

// True when name (without folder) is a temporary name of the target's
// own name (without folder).
bool IsTemporaryNameOf(std::string_view target_name, std::string_view name) {
  const std::size_t fixed = target_name.size() + kInfix.size() + kSuffix.size();
  // Requires at least one byte of serial and keeps the length below from wrapping: for "a.xml"
  // fixed is 5 + 2 + 4 = 11, so "a.xml.~.tmp" is refused and "a.xml.~7.tmp" goes on.
  if (name.size() <= fixed || name.substr(0, target_name.size()) != target_name) return false;
  name.remove_prefix(target_name.size());
  if (name.substr(0, kInfix.size()) != kInfix || !name.ends_with(kSuffix)) return false;
  const std::string_view serial =
      name.substr(kInfix.size(), name.size() - kInfix.size() - kSuffix.size());
  return std::all_of(serial.begin(), serial.end(), [](char c) { return text::IsAsciiDigit(c); });
}

}  // namespace

std::string TemporaryNameOf(const std::string& target, unsigned serial) {
  return target + std::string(kInfix) + std::to_string(serial) + std::string(kSuffix);
}

int RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = platform::DirectoryPart(target);
  // Relies on the folder part being an exact prefix of target, with its separator, since it is
  // also joined directly to each name.
  const std::string_view target_name = std::string_view(target).substr(folder.size());
  int removed = 0;
  for (const std::string& name : platform::RegularFileNamesInFolder(folder)) {
    if (!IsTemporaryNameOf(target_name, name)) continue;
    // A file that is held or cannot be removed is left and not counted, and the loop goes on.
    if (platform::RemoveOwnFileUnlessHeld(folder + name) == 0) ++removed;
  }
  return removed;
}

}  // namespace mf
