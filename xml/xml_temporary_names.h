// The names of the temporary files that a save writes beside its target,
// target.~<serial>.tmp, and the removal of those a killed save left.
#pragma once

#include <string>

namespace mf {

std::string TemporaryNameOf(const std::string& target, unsigned serial);
// Removes the temporary files of the target that no save holds: a save
// holds its file until it is renamed or removed, so one that nothing holds
// was left by a save that ended without cleaning up (a killed process).
// Only regular files are touched, never through a link. Returns how many
// were removed.
int RemoveStaleTemporaries(const std::string& target);

}  // namespace mf
