/*
 * Drives the real modal message box and checks what it shows and what it answers. ShowErrorDialog
 * blocks, so AnswerDialog queues a timer first; its callback runs inside the dialog's own event
 * loop, records the box in a DialogSeen and then lets the test's action close it. The answer comes
 * back only after that action.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/message_box.h"

namespace mf {
namespace {

struct DialogSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString default_button;
  Qt::TextFormat format = Qt::AutoText;
};

QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Shows the toolkit's dialog and, once it is up, records it and acts on it.
MessageBoxAnswer AnswerDialog(const std::function<void(QMessageBox&)>& act, DialogSeen& seen) {
  // Armed before the blocking call below. Capturing by reference holds because the callback runs
  // while that call is still on the stack.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no box up, seen keeps its empty title, which the tests can tell from an opened dialog.
    if (!box) return;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    if (box->defaultButton()) seen.default_button = box->defaultButton()->text();
    act(*box);
  });
  return ShowErrorDialog("Access denied.\r\n\r\nPress OK.\r\nPress Cancel.", "monformulaire");
}

TEST(ErrorDialogTest, ShowsTitleIconTextAndButtons) {
  DialogSeen seen;
  AnswerDialog([](QMessageBox& box) { box.defaultButton()->click(); }, seen);
  EXPECT_EQ(seen.title, "monformulaire");
  // The message goes in with CR LF line ends and is expected back with plain LF.
  EXPECT_EQ(seen.text, "Access denied.\n\nPress OK.\nPress Cancel.");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons.size(), 2);
  // Looked up by text and not by position, since the button order follows the platform's style.
  // The "&" marks the access key, which Alt+O uses below.
  EXPECT_TRUE(seen.buttons.contains("&OK"));
  EXPECT_TRUE(seen.buttons.contains("Cancel"));
  EXPECT_EQ(seen.default_button, "&OK");
  // A message holding "<" is not read as markup.
  EXPECT_EQ(seen.format, Qt::PlainText);
}

TEST(ErrorDialogTest, AnswersByButtonKeyAndCloseBox) {
  struct Case {
    const char* what;
    std::function<void(QMessageBox&)> act;
    MessageBoxAnswer answer;
  };
  const Case cases[] = {
      {"OK button", [](QMessageBox& b) { ButtonNamed(b, "&OK")->click(); }, MessageBoxAnswer::kOk},
      {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, MessageBoxAnswer::kOk},
      {"Alt+O",
       [](QMessageBox& b) {
         // Access keys work in the active window.
         QApplication::setActiveWindow(&b);
         QTest::keyClick(&b, Qt::Key_O, Qt::AltModifier);
       },
       MessageBoxAnswer::kOk},
      {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); },
       MessageBoxAnswer::kCancel},
      {"close box", [](QMessageBox& b) { b.close(); }, MessageBoxAnswer::kCancel},
      {"Cancel button", [](QMessageBox& b) { ButtonNamed(b, "Cancel")->click(); },
       MessageBoxAnswer::kCancel},
  };
  for (const Case& c : cases) {
    DialogSeen seen;
    EXPECT_EQ(AnswerDialog(c.act, seen), c.answer) << c.what;
    // An answer alone could match without any dialog having been seen.
    EXPECT_FALSE(seen.title.isEmpty()) << c.what << ": the dialog did not open";
  }
}

TEST(ErrorDialogTest, TextCanBeSelectedAndCtrlCCopiesTheSelectionOrAllOfIt) {
  struct Case {
    const char* what;
    int selection_length;  // 0: nothing selected
    QString copied;
  };
  const Case cases[] = {
      {"nothing selected", 0, "Access denied.\n\nPress OK.\nPress Cancel."},
      {"first word selected", 6, "Access"},
  };
  for (const Case& c : cases) {
    // Empties the clipboard so that a text left by the former case cannot pass for a copy.
    QApplication::clipboard()->clear();
    DialogSeen seen;
    bool selectable = false;
    AnswerDialog(
        [&](QMessageBox& box) {
          // The object name Qt gives to the label that holds the message text.
          auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
          selectable = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
          // Selecting 6 characters from position 0 marks "Access".
          if (label && c.selection_length > 0) label->setSelection(0, c.selection_length);
          // The key goes to the box and not to the label, so the box itself has to handle the
          // copy.
          QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
          // Closes the box last; until then AnswerDialog does not return.
          box.defaultButton()->click();
        },
        seen);
    EXPECT_TRUE(selectable) << c.what;
    EXPECT_EQ(QApplication::clipboard()->text(), c.copied) << c.what;
  }
}

}  // namespace
}  // namespace mf
