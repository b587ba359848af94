// The names of the new files that a save writes beside its target,
// target.~<serial>.tmp, and the removal of those a killed save left.
#pragma once

#include <string>

namespace mf::platform {

std::string TemporaryNameOf(const std::string& target, unsigned serial);
// Removes the temporary files of the target that no save holds: a save
// holds its file until it is renamed or removed, so one that nothing holds
// was left by a save that ended without cleaning up (a killed process).
// Only regular files are touched, never through a link. At most a few
// names are tried per call, from a point that moves between calls, so
// that names which cannot be removed cost a save next to nothing. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::string& target);

}  // namespace mf::platform
