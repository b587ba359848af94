// The main window as an assistive technology reads it, through the toolkit's
// accessibility interfaces: the grid as a table of cells with headers, its
// selection and current cell, and the events it sends.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "app/grid_accessibility.h"
#include "window_fixture.h"

namespace mf {
namespace {

// A plain copy of one event. The sink gets the event by reference, so what the tests compare later
// is copied out while the call lasts.
struct SeenEvent {
  QAccessible::Event type;
  QAccessibleInterface* target;
  // For cells shown or hidden this is the child index in the table, which the jump test compares
  // with its own indexes.
  int child;
  // For table model changes: what changed, and where among the table's cells.
  QAccessibleTableModelChangeEvent::ModelChangeType model_change{};
  int first_row = 0;
  int first_column = 0;
  int last_row = 0;
  int last_column = 0;
};

// Records in events_ what the grid's accessibility sends, in sending order, and reads the table as
// a client would. The sink is set in the constructor, before a test acts. Tests clear events_ just
// before the step they watch, so that earlier events do not count.
class GridAccessibilityTest : public WindowFixture {
 protected:
  GridAccessibilityTest() {
    GridAccessibility::Of(*grid_).SetEventSink([this](QAccessibleEvent& event) { Record(event); });
    table_ = QAccessible::queryAccessibleInterface(grid_);
  }

  // The table interface counts data cells only, from 0, whereas GridCellAt counts headers too.
  // Grid column 2, row 3 is cellAt(2, 1) in the table and child 3 * 4 + 2 = 14.
  QAccessibleTableInterface* Table() const { return table_->tableInterface(); }
  // The cell of grid column col and grid row row, headers included.
  QAccessibleInterface* GridCellAt(int col, int row) const { return table_->child(row * 4 + col); }
  // Returns copies in sending order, so a result stays usable after events_ is cleared.
  std::vector<SeenEvent> EventsOf(QAccessible::Event type) const {
    std::vector<SeenEvent> seen;
    for (const SeenEvent& e : events_) {
      if (e.type == type) seen.push_back(e);
    }
    return seen;
  }

  QAccessibleInterface* table_ = nullptr;
  std::vector<SeenEvent> events_;

 private:
  void Record(QAccessibleEvent& event) {
    SeenEvent seen{event.type(), event.accessibleInterface(), event.child()};
    // The type is tested first because the cast below is valid for this kind of event only.
    if (event.type() == QAccessible::TableModelChanged) {
      const auto& change = static_cast<QAccessibleTableModelChangeEvent&>(event);
      seen.model_change = change.modelChangeType();
      seen.first_row = change.firstRow();
      seen.first_column = change.firstColumn();
      seen.last_row = change.lastRow();
      seen.last_column = change.lastColumn();
    }
    events_.push_back(seen);
  }
};

TEST_F(GridAccessibilityTest, TheWindowShowsANamedTableAndFiveButtons) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Mon Formulaire");
  QStringList buttons;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    // The window has other children as well, the table among them. Collecting the buttons in child
    // order also checks the order in which they are read.
    if (child->role() == QAccessible::PushButton) buttons << child->text(QAccessible::Name);
  }
  EXPECT_EQ(buttons, (QStringList{"Sauvegarder XML", "Sauvegarder CSV", "Charger CSV", "Fermer",
                                  "Remplissage"}));
  ASSERT_NE(table_, nullptr);
  EXPECT_EQ(window->indexOfChild(table_), 0);
  EXPECT_EQ(table_->role(), QAccessible::Table);
  EXPECT_EQ(table_->text(QAccessible::Name), "Grille");
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->rowCount(), 50);
  EXPECT_EQ(Table()->columnCount(), 3);
  // Children include the headers: 3 data columns and the row-number column, 50 data rows and the
  // header row, 204 in all.
  EXPECT_EQ(table_->childCount(), 4 * 51);
}

TEST_F(GridAccessibilityTest, CellsGiveTheirTextPositionAndHeaders) {
  // The fill comes before the click because it also writes to the header row; the click then
  // leaves the "Col" labels that the loop expects.
  form_->btnRemplissage->click();
  ClickAt(CellCentre(1, 1));  // labels the columns
  struct Case {
    int row;
    int column;
  };
  // The first cell, the last cell and one in between.
  for (const Case c : {Case{0, 0}, Case{49, 2}, Case{6, 1}}) {
    QAccessibleInterface* cell = Table()->cellAt(c.row, c.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    // Grid indexes are one higher than table indexes, as column 0 and row 0 of the grid hold the
    // headers.
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), Cell(c.column + 1, c.row + 1));
    EXPECT_EQ(cell->parent(), table_);
    // The index and the child lookup must be inverse to each other and give the same interface
    // object, since the tests compare cells by pointer.
    EXPECT_EQ(table_->child(table_->indexOfChild(cell)), cell);
    QAccessibleTableCellInterface* position = cell->tableCellInterface();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->rowIndex(), c.row);
    EXPECT_EQ(position->columnIndex(), c.column);
    // Each data cell has exactly one header per direction.
    ASSERT_EQ(position->columnHeaderCells().size(), 1);
    EXPECT_EQ(position->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(position->columnHeaderCells()[0]->text(QAccessible::Name).toStdString(),
              "Col " + std::to_string(c.column + 1));
    ASSERT_EQ(position->rowHeaderCells().size(), 1);
    EXPECT_EQ(position->rowHeaderCells()[0]->role(), QAccessible::RowHeader);
    EXPECT_EQ(position->rowHeaderCells()[0]->text(QAccessible::Name), QString::number(c.row + 1));
    EXPECT_EQ(Table()->columnDescription(c.column).toStdString(),
              "Col " + std::to_string(c.column + 1));
  }
  // One past the last row, and below one past the last column, gives null and not a header.
  EXPECT_EQ(Table()->cellAt(50, 0), nullptr);
  EXPECT_EQ(Table()->cellAt(0, 3), nullptr);
  // The corner belongs to both headers but counts as a column header.
  EXPECT_EQ(GridCellAt(0, 0)->role(), QAccessible::ColumnHeader);
}

TEST_F(GridAccessibilityTest, RowNumbersAreReadBeforeAnyFill) {
  EXPECT_EQ(GridCellAt(0, 7)->text(QAccessible::Name), "7");
  EXPECT_EQ(Table()->rowDescription(49), "50");
  // The data cells are still empty, so the numbers above do not come from a fill.
  EXPECT_EQ(Table()->cellAt(0, 0)->text(QAccessible::Name), "");
}

TEST_F(GridAccessibilityTest, ScreenPositionsMatchThePaintedCells) {
  // Grid column 2, row 3 is the table's row 2, column 1.
  const QRect painted = grid_->CellRect(2, 3);
  QAccessibleInterface* cell = Table()->cellAt(2, 1);
  // CellRect is relative to the cell area, while accessibility rectangles are in screen
  // coordinates, so the corner is mapped and the size kept.
  EXPECT_EQ(cell->rect(), QRect(CellArea()->mapToGlobal(painted.topLeft()), painted.size()));
  const QPoint centre = cell->rect().center();
  // The way back: the point at the cell's centre must lead to the same cell.
  EXPECT_EQ(table_->childAt(centre.x(), centre.y()), cell);
  // The header row stays on top of scrolled cells.
  Press(Qt::Key_End, Qt::ControlModifier);
  const QPoint header = CellArea()->mapToGlobal(grid_->CellRect(2, 0).center());
  EXPECT_EQ(table_->childAt(header.x(), header.y()), GridCellAt(2, 0));
  // After Ctrl+End the first data row is scrolled out of view and the last one is in view.
  EXPECT_TRUE(Table()->cellAt(0, 0)->state().offscreen);
  EXPECT_FALSE(Table()->cellAt(49, 0)->state().offscreen);
  // The corner and the number of the last row are hit where they are painted after scrolling, not
  // where the scrolled content would put them.
  for (const GridCell fixed : {GridCell{0, 0}, GridCell{0, 50}}) {
    const QPoint point = CellArea()->mapToGlobal(grid_->CellRect(fixed.col, fixed.row).center());
    EXPECT_EQ(table_->childAt(point.x(), point.y()), GridCellAt(fixed.col, fixed.row));
  }
  // Five pixels left of the cell area there is no cell to find.
  const QPoint outside = CellArea()->mapToGlobal(QPoint(-5, 10));
  EXPECT_EQ(table_->childAt(outside.x(), outside.y()), nullptr);
  // Nothing shows while the window is hidden.
  form_->hide();
  // Row 49 was in view just before, so only hiding the window can make it invisible.
  EXPECT_TRUE(Table()->cellAt(49, 0)->state().invisible);
}

TEST_F(GridAccessibilityTest, SelectionAndCurrentCellAreReported) {
  ClickAt(CellCentre(1, 2));
  ClickAt(CellCentre(2, 4), Qt::ShiftModifier);
  // The range spans grid columns 1 to 2 and rows 2 to 4, that is 2 * 3 = 6 cells.
  EXPECT_EQ(Table()->selectedCellCount(), 6);
  EXPECT_EQ(Table()->selectedCells().size(), 6);
  EXPECT_TRUE(Table()->cellAt(1, 0)->state().selected);
  EXPECT_TRUE(Table()->cellAt(3, 1)->tableCellInterface()->isSelected());
  EXPECT_FALSE(Table()->cellAt(3, 2)->state().selected);
  // Column 3 is outside the range, so no row counts as selected as a whole.
  EXPECT_TRUE(Table()->selectedRows().isEmpty());
  // The focus is on the cell of the Shift click, while the cell where the range began is selected
  // but not focused.
  EXPECT_EQ(table_->focusChild(), Table()->cellAt(3, 1));
  EXPECT_TRUE(Table()->cellAt(3, 1)->state().focused);
  EXPECT_FALSE(Table()->cellAt(1, 0)->state().focused);

  Press(Qt::Key_A, Qt::ControlModifier);
  // The headers are left out: 50 * 3 = 150.
  EXPECT_EQ(Table()->selectedCellCount(), 150);
  EXPECT_EQ(Table()->selectedRowCount(), 50);
  EXPECT_EQ(Table()->selectedColumns(), (QList<int>{0, 1, 2}));
  EXPECT_TRUE(Table()->isRowSelected(49));

  form_->btnFermer->setFocus();
  // Once a button has the focus, the table names no focused cell, although it still has a current
  // one.
  EXPECT_EQ(table_->focusChild(), nullptr);
  EXPECT_FALSE(Table()->cellAt(0, 0)->state().focused);
}

TEST_F(GridAccessibilityTest, MovingTheCurrentCellSendsFocusAndSelectionEvents) {
  // The current cell starts at the table's row 0, so Down moves it to row 1.
  Press(Qt::Key_Down);
  const std::vector<SeenEvent> focus = EventsOf(QAccessible::Focus);
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0].target, Table()->cellAt(1, 0));
  EXPECT_EQ(EventsOf(QAccessible::SelectionWithin).size(), 1u);

  events_.clear();
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);  // does not move
  // Two presses but one event: the second Up finds the cell already in the top data row.
  EXPECT_EQ(EventsOf(QAccessible::Focus).size(), 1u);

  // Coming back to the grid, the current cell gets the focus once the grid has it.
  form_->btnFermer->setFocus();
  events_.clear();
  grid_->setFocus(Qt::TabFocusReason);
  // The cell's focus event may come only from the event loop, so the loop has to run before the
  // events are read.
  QApplication::processEvents();
  const std::vector<SeenEvent> back = EventsOf(QAccessible::Focus);
  // Stops the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(back.empty());
  // Only the last event counts; others may come before it while the grid takes the focus.
  EXPECT_EQ(back.back().target, Table()->cellAt(0, 0));
}

// A client keeps the states of the cells it has read: after a jump it reads
// a row's cells that it holds as showing, so every cell handed out that
// scrolls into or out of view is shown or hidden, and no other.
TEST_F(GridAccessibilityTest, JumpsShowAndHideTheCellsHandedOutThatMoveInOrOutOfView) {
  // Reading has a side effect: child(i) hands the cell out, and from then on its changes of
  // visibility are announced. The first jump below therefore comes before any call of this. The
  // position in the result is the child index.
  const auto invisible = [&] {
    std::vector<bool> states;
    states.reserve(static_cast<std::size_t>(table_->childCount()));
    for (int i = 0; i < table_->childCount(); ++i)
      states.push_back(table_->child(i)->state().invisible);
    return states;
  };
  // None handed out yet: the jump sends no showing change.
  Press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(EventsOf(QAccessible::ObjectShow).empty());
  EXPECT_TRUE(EventsOf(QAccessible::ObjectHide).empty());

  struct Case {
    const char* jump;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;
  };
  // The cases run in one window and build on each other: each jump starts where the former ended,
  // first at the bottom, then at the top, then two pages down.
  const Case cases[] = {
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1},
      // The first moves within the rows in view.
      {"Page Down twice", Qt::Key_PageDown, {}, 2},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump);
    const std::vector<bool> before = invisible();  // hands every cell out
    // Cleared after the reading and before the jump, so that only the jump's events remain.
    events_.clear();
    for (int i = 0; i < c.presses; ++i) Press(c.key, c.modifiers);
    const std::vector<bool> after = invisible();
    // Pairs of child index and whether the cell came into view. A cell that went from invisible to
    // visible gives (index, true), one that left gives (index, false).
    std::set<std::pair<int, bool>> expected, announced;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] != before[i]) expected.insert({static_cast<int>(i), !after[i]});
    }
    for (const SeenEvent& e : EventsOf(QAccessible::ObjectShow)) announced.insert({e.child, true});
    for (const SeenEvent& e : EventsOf(QAccessible::ObjectHide)) announced.insert({e.child, false});
    // A jump that changed nothing would make the comparison below pass without testing anything.
    EXPECT_FALSE(expected.empty()) << "the jump scrolls";
    EXPECT_EQ(announced, expected);
    // The sets swallow duplicates, so the raw count is compared too: a cell announced twice fails
    // here.
    EXPECT_EQ(EventsOf(QAccessible::ObjectShow).size() + EventsOf(QAccessible::ObjectHide).size(),
              expected.size());
    // Sent before the focus moves, so that the new row reads as showing.
    const auto focus = std::find_if(events_.rbegin(), events_.rend(), [](const SeenEvent& e) {
      return e.type == QAccessible::Focus;
    });
    // The search ran backwards, so this is the last focus event, and the range from rbegin up to
    // it holds what was sent after it.
    ASSERT_NE(focus, events_.rend());
    EXPECT_TRUE(std::none_of(events_.rbegin(), focus, [](const SeenEvent& e) {
      return e.type == QAccessible::ObjectShow || e.type == QAccessible::ObjectHide;
    }));
  }
}

// What a client reads through the table: the data cells' texts, then the
// column headers, then the row headers.
struct TableTexts {
  // Filled row by row: with 3 columns, index 7 is row 7 / 3 = 2, column 7 % 3 = 1.
  std::vector<QString> cells;
  std::vector<QString> column_headers;
  std::vector<QString> row_headers;
};

// A command that writes many cells is announced once control is back in the
// event loop: the data cells written as one table model change within the
// table the interface reports, the headers written as header changes.
TEST_F(GridAccessibilityTest, CommandsAnnounceWrittenCellsWithinTheTableAndHeadersAsHeaders) {
  const auto read = [&] {
    TableTexts texts;
    for (int row = 0; row < Table()->rowCount(); ++row) {
      for (int column = 0; column < Table()->columnCount(); ++column)
        texts.cells.push_back(Table()->cellAt(row, column)->text(QAccessible::Name));
    }
    for (int column = 0; column < Table()->columnCount(); ++column)
      texts.column_headers.push_back(Table()->columnDescription(column));
    for (int row = 0; row < Table()->rowCount(); ++row)
      texts.row_headers.push_back(Table()->rowDescription(row));
    return texts;
  };
  // The preparation brings the grid into a state in which the command has something to change; its
  // own events are not judged.
  struct Case {
    const char* command;
    std::function<void()> prepare;
    std::function<void()> run;
  };
  // The cases share one window, so each starts from what the former left. The fill before the key
  // press is needed because the click has already written the labels: without new headers the key
  // would write the same ones again and the last check would fail.
  const std::vector<Case> cases = {
      {"fill", [] {}, [&] { form_->btnRemplissage->click(); }},
      {"relabel by a click", [] {}, [&] { ClickAt(CellCentre(3, 3)); }},
      {"relabel by a key", [&] { form_->btnRemplissage->click(); }, [&] { Press(Qt::Key_Down); }},
      {"load",
       [&] {
         form_->btnSauvegarderXML->click();
         // QFile::copy does not overwrite, so it fails if the target already exists. The assertion
         // leaves only this function, not the test.
         ASSERT_TRUE(QFile::copy("Grille.XML", "Classeur1.csv"));
         // Filled after saving, so that the grid differs from the saved state when the load brings
         // that back.
         form_->btnRemplissage->click();
       },
       [&] { form_->btnChargerCSV->click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    c.prepare();
    // Lets the announcements still due from the preparation go out, so that the clearing below
    // removes them.
    QApplication::processEvents();
    const TableTexts before = read();
    events_.clear();
    c.run();
    // Nothing may be sent while the command runs; the change is due only when the event loop runs
    // below.
    EXPECT_TRUE(EventsOf(QAccessible::TableModelChanged).empty()) << "sent before the loop";
    QApplication::processEvents();
    const TableTexts after = read();
    // A dialog would mean that the command failed, and the comparison would then say nothing.
    ASSERT_TRUE(dialogs_.empty());

    const std::vector<SeenEvent> changes = EventsOf(QAccessible::TableModelChanged);
    // However many cells are written, they are merged into a single rectangle. Zero is allowed,
    // since a command may write headers only.
    ASSERT_LE(changes.size(), 1u);
    for (const SeenEvent& change : changes) {
      EXPECT_EQ(change.target, table_);
      EXPECT_EQ(change.model_change, QAccessibleTableModelChangeEvent::DataChanged);
      EXPECT_LE(0, change.first_row);
      EXPECT_LE(change.first_row, change.last_row);
      // The bounds are table indexes: the last row may be 49 at most. A grid index, which counts
      // the header row, could reach 50 and fail here.
      EXPECT_LT(change.last_row, Table()->rowCount());
      EXPECT_LE(0, change.first_column);
      EXPECT_LE(change.first_column, change.last_column);
      EXPECT_LT(change.last_column, Table()->columnCount());
    }
    // A cell counts as announced when it lies within a reported rectangle. The rectangle may also
    // hold unchanged cells, so the loop below asks only that changed ones are covered.
    const auto announced = [&](int row, int column) {
      return std::any_of(changes.begin(), changes.end(), [&](const SeenEvent& e) {
        return row >= e.first_row && row <= e.last_row && column >= e.first_column &&
               column <= e.last_column;
      });
    };
    const int columns = Table()->columnCount();
    for (std::size_t i = 0; i < after.cells.size(); ++i) {
      const int row = static_cast<int>(i) / columns;
      const int column = static_cast<int>(i) % columns;
      if (after.cells[i] != before.cells[i]) {
        EXPECT_TRUE(announced(row, column)) << "row " << row << ", column " << column;
      }
    }
    const bool column_headers_changed = after.column_headers != before.column_headers;
    // Checked both ways: an event without a changed label fails as well as a change without an
    // event.
    EXPECT_EQ(!EventsOf(QAccessible::TableColumnHeaderChanged).empty(), column_headers_changed);
    // Checked one way only: a row header event is allowed even if the descriptions read the same.
    if (after.row_headers != before.row_headers) {
      EXPECT_FALSE(EventsOf(QAccessible::TableRowHeaderChanged).empty());
    }
    EXPECT_TRUE(after.cells != before.cells || column_headers_changed)
        << "the command wrote nothing";
    // Cells are not announced one at a time next to the table change.
    EXPECT_TRUE(EventsOf(QAccessible::ValueChanged).empty());
  }
}

// A header change is announced when a header's text changed, and only then;
// the corner heads the row-number column, a column header like the others.
TEST_F(GridAccessibilityTest, AHeaderIsAnnouncedOnlyWhenItsTextChanges) {
  // The order of the cases matters, as they share one window. The moves expect nothing because the
  // click before them wrote the same labels, and the second "x" expects nothing because the corner
  // already holds it.
  const struct {
    const char* write;
    std::function<void()> run;
    std::size_t column_changes;
    std::size_t row_changes;
  } cases[] = {
      {"a click labels the columns", [&] { ClickAt(CellCentre(2, 2)); }, 1, 0},
      {"moves relabel alike",
       [&] {
         Press(Qt::Key_Down);
         Press(Qt::Key_Right);
         ClickAt(CellCentre(3, 4));
       },
       0, 0},
      {"the corner", [&] { grid_->Grid().SetCells(0, 0, "x"); }, 1, 0},
      {"the corner alike", [&] { grid_->Grid().SetCells(0, 0, "x"); }, 0, 0},
      {"a row number", [&] { grid_->Grid().SetCells(0, 5, "5"); }, 0, 1},
      {"a fill", [&] { form_->btnRemplissage->click(); }, 1, 1},
      {"a fill again", [&] { form_->btnRemplissage->click(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    events_.clear();
    c.run();
    // Runs the event loop before counting, so that announcements put off until then are included.
    QApplication::processEvents();
    // The counts are exact: a fill that writes many row numbers still sends one event for the row
    // headers.
    EXPECT_EQ(EventsOf(QAccessible::TableColumnHeaderChanged).size(), c.column_changes);
    EXPECT_EQ(EventsOf(QAccessible::TableRowHeaderChanged).size(), c.row_changes);
  }
}

TEST_F(GridAccessibilityTest, AClickGivesTheFocusToTheClickedCellOnce) {
  form_->btnFermer->setFocus();
  QApplication::processEvents();
  // The first click finds the focus on a button and so brings it to the grid and moves the current
  // cell at once; the second finds it in the grid already. Both must give a single event.
  for (const GridCell cell : {GridCell{2, 3}, GridCell{3, 5}}) {
    SCOPED_TRACE(cell.row);
    events_.clear();
    ClickAt(CellCentre(cell.col, cell.row));
    QApplication::processEvents();
    const std::vector<SeenEvent> focus = EventsOf(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    // From grid to table indexes: column 2, row 3 becomes cellAt(2, 1).
    EXPECT_EQ(focus[0].target, Table()->cellAt(cell.row - 1, cell.col - 1));
  }
}

TEST_F(GridAccessibilityTest, TheFocusedCellIsRenamedOnceWhenAFillWritesIt) {
  form_->btnRemplissage->click();
  QApplication::processEvents();
  const std::vector<SeenEvent> names = EventsOf(QAccessible::NameChanged);
  // The fill writes many cells, but only the current one, which has the focus, is reported by
  // name.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].target, Table()->cellAt(0, 0));

  // Written while the focus is elsewhere, cells are not renamed one by one.
  form_->btnFermer->setFocus();
  events_.clear();
  form_->btnRemplissage->click();
  QApplication::processEvents();
  EXPECT_TRUE(EventsOf(QAccessible::NameChanged).empty());
  // The table change is still sent, so a client learns of the new texts even when no cell is
  // focused.
  EXPECT_EQ(EventsOf(QAccessible::TableModelChanged).size(), 1u);
}

TEST_F(GridAccessibilityTest, CellsGoWithTheWindow) {
  // The id is kept because it can still be looked up after the cell is gone, which a kept pointer
  // would not allow.
  const QAccessible::Id id = QAccessible::uniqueId(Table()->cellAt(0, 0));
  // Shows that the id is registered at first, so the null below comes from destroying the window.
  ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
  application_.DestroyForms();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
}  // namespace mf
