// Receives the repaint marks of a grid model.
#pragma once

namespace mf {

class GridObserver {
 public:
  virtual ~GridObserver() = default;
  // One cell's text was written; its rectangle needs repainting.
  virtual void CellChanged(int col, int row) = 0;
  // The whole grid needs its layout recomputed and one repaint.
  virtual void GridChanged() = 0;
};

}  // namespace mf
