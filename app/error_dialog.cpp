/*
 * Sets up a modal critical message box, tells the answers apart by the remembered OK button, and
 * handles the Copy shortcut itself.
 */
#include "app/error_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace mf {

TErrorDialog::TErrorDialog(const QString& text, const QString& title, QWidget* owner)
    : QMessageBox(owner) {
  setObjectName(QStringLiteral("ErrorDialog"));
  setWindowModality(Qt::ApplicationModal);
  setIcon(QMessageBox::Critical);
  setWindowTitle(title);
  // Plain text: a message holding "<" must not be read as markup.
  setTextFormat(Qt::PlainText);
  setText(text);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The box owns the button; the pointer is kept for the comparison in OkChosen.
  ok_ = addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  setDefaultButton(ok_);
  setEscapeButton(cancel);
}

bool TErrorDialog::OkChosen() const {
  // clickedButton() is null until a button has been chosen, so the result is false before an
  // answer.
  return clickedButton() == ok_;
}

void TErrorDialog::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Copy)) {
    QMessageBox::keyPressEvent(event);
    return;
  }
  const QString selected = SelectedText();
  QApplication::clipboard()->setText(selected.isEmpty() ? text() : selected);
  event->accept();
}

// QMessageBox shows its text in child labels, so the selection is looked up there. The first label
// with a selection wins; an empty result makes keyPressEvent copy the whole text.
QString TErrorDialog::SelectedText() const {
  for (const QLabel* label : findChildren<QLabel*>()) {
    if (label->hasSelectedText()) return label->selectedText();
  }
  return {};
}

}  // namespace mf
