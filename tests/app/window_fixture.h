// The real main window, shown and focused, in a scratch working directory.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/unit1.h"
#include "reporting_fixture.h"
#include "tests/support/scratch_folder.h"

namespace mf {

class WindowFixture : public ReportingFixture {
 protected:
  WindowFixture() {
    // Must come before any command runs: the files are named without a folder and would otherwise
    // land where the tests were started.
    QDir::setCurrent(scratch_.path());
    application_.Initialize();
    form_ = application_.CreateForm<TFormMonFormulaire>();
    grid_ = form_->StringGrid1;
    form_->show();
    // A widget gets the keyboard focus only in an active window, so the order is show, activate,
    // focus; processEvents then delivers what is pending.
    QApplication::setActiveWindow(form_);
    grid_->setFocus();
    QApplication::processEvents();
  }

  std::string Cell(int col, int row) const { return grid_->Grid().Cells(col, row); }
  std::vector<std::string> HeaderRow() const {
    return {Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(3, 0)};
  }
  // Cells are drawn and clicked in the viewport of the scroll area, so clicks go there, while
  // Press sends keys to the grid itself.
  QWidget* CellArea() const { return grid_->viewport(); }
  QPoint CellCentre(int col, int row) const { return grid_->CellRect(col, row).center(); }
  void ClickAt(QPoint point, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(CellArea(), Qt::LeftButton, modifiers, point);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(grid_, static_cast<Qt::Key>(key), modifiers);
  }

  QTemporaryDir scratch_;
  // Neither pointer is deleted here; the grid is part of the form.
  TFormMonFormulaire* form_ = nullptr;
  TStringGridControl* grid_ = nullptr;
};

inline const std::vector<std::string> kEmptyHeader{"", "", "", ""};
inline const std::vector<std::string> kLabels{"", "Col 1", "Col 2", "Col 3"};

}  // namespace mf
