/*
 * Add merges each written range into pending_, and the first Add after an announcement queues
 * Announce, which sends the merged range through SendGridChange.
 */
#include "app/accessible_grid_changes.h"

#include <algorithm>

#include "app/string_grid_accessible.h"
#include "app/string_grid_control.h"

namespace mf {
namespace {

// The smallest rectangle holding both ranges, cells between them included: columns 1 to 2 and 4 to
// 4 give 1 to 4.
GridChangeRange Union(const GridChangeRange& a, const GridChangeRange& b) {
  return {{std::min(a.first.col, b.first.col), std::min(a.first.row, b.first.row)},
          {std::max(a.last.col, b.last.col), std::max(a.last.row, b.last.row)}};
}

}  // namespace

AccessibleGridChanges::AccessibleGridChanges(TStringGridControl& grid)
    : QObject(&grid), grid_(grid) {}

AccessibleGridChanges& AccessibleGridChanges::Of(TStringGridControl& grid) {
  auto* changes = grid.findChild<AccessibleGridChanges*>(QString(), Qt::FindDirectChildrenOnly);
  return changes ? *changes : *new AccessibleGridChanges(grid);
}

void AccessibleGridChanges::Add(GridChangeRange range) {
  if (!pending_) {
    // Queued on this object: dropped with the grid if it goes first.
    QMetaObject::invokeMethod(this, &AccessibleGridChanges::Announce, Qt::QueuedConnection);
  }
  pending_ = pending_ ? Union(*pending_, range) : range;
}

void AccessibleGridChanges::Announce() {
  if (!pending_) return;
  const GridChangeRange range = *pending_;
  // Emptied before sending, so that an Add made during the send starts a new range and queues its
  // own Announce.
  pending_.reset();
  SendGridChange(grid_, range);
}

}  // namespace mf
