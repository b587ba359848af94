// The two commands that change the grid's texts in memory.
#pragma once

namespace mf {

class TStringGrid;
class TRandomSource;

// Numbers the header row and the row-header column and puts a random whole
// number from 1 to 10000 into every data cell, column by column.
void FillGrid(TStringGrid& grid, TRandomSource& random);

// Writes "Col 1" ... into the header row.
void LabelColumns(TStringGrid& grid);

}  // namespace mf
