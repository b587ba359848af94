// The names of the temporary files that a save writes beside its target,
// target.~<serial>.tmp, and the removal of those a killed save left.
#pragma once

#include <string>
#include <string_view>

namespace mf {

std::string TemporaryNameOf(const std::string& target, unsigned serial);
// True when name (without folder) is a temporary name of the target's
// own name (without folder).
bool IsTemporaryNameOf(std::string_view target_name, std::string_view name);
// Removes the temporary files of the target that no save holds: a save
// holds its file until it is renamed or removed, so one that nothing holds
// was left by a save that ended without cleaning up (a killed process).
// Only regular files are touched, never through a link. Returns how many
// were removed.
int RemoveStaleTemporaries(const std::string& target);

}  // namespace mf
