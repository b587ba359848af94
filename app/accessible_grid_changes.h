// Collects the cells a command writes and announces them to assistive
// technologies once, when control returns to the event loop: one table
// model change over the written range, as the toolkit's item views send,
// instead of events for every cell.
#pragma once

#include <QObject>
#include <optional>

#include "app/grid_geometry.h"

namespace mf {

class TStringGridControl;

// The written range, in grid coordinates (headers included).
struct GridChangeRange {
  GridCell first;
  GridCell last;
  bool Contains(GridCell cell) const {
    return cell.col >= first.col && cell.col <= last.col && cell.row >= first.row &&
           cell.row <= last.row;
  }
};

class AccessibleGridChanges : public QObject {
  Q_OBJECT

 public:
  // The collector of grid, created as its child on first use.
  static AccessibleGridChanges& Of(TStringGridControl& grid);

  void Add(GridChangeRange range);

 private:
  explicit AccessibleGridChanges(TStringGridControl& grid);
  void Announce();

  TStringGridControl& grid_;
  std::optional<GridChangeRange> pending_;
};

}  // namespace mf
