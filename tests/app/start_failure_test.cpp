// The program run as a separate process, built without its stored window
// layout: building the main window fails, the error dialog answers from
// standard input.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace mf {
namespace {

// exit_code carries a meaning only when the process ended normally; RunWithoutLayout checks that
// but returns the pair in either case.
struct ProgramRun {
  int exit_code;
  QString output;
};

ProgramRun RunWithoutLayout(const char* answer) {
  QProcess program;
  // The command line is not read: were it handed to the toolkit, this option
  // would stop the program before any dialog.
  program.start(QStringLiteral(MF_PROGRAM_WITHOUT_LAYOUT),
                {QStringLiteral("-platform"), QStringLiteral("no-such-platform")});
  // QProcess keeps the bytes until the child can take them, so nothing has to wait for the start
  // first.
  program.write(answer);
  // The channel closes once the answer has gone out. A second dialog would then read an empty
  // line, which counts as Cancel, instead of waiting for input.
  program.closeWriteChannel();
  EXPECT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput())};
}

TEST(StartFailureTest, ShowsTheMissingLayoutThenEndsWith217AfterOkAndZeroAfterCancel) {
  const QString expected_text =
      "text: Form resource TFormMonFormulaire not found. For resourceless forms CreateNew "
      "constructor must be used. See the global variable RequireDerivedFormResource.\r\n\r\n"
      "Press OK to ignore and risk data corruption.\r\nPress Cancel to kill the program.\n";

  const ProgramRun ok = RunWithoutLayout("OK\n");
  EXPECT_EQ(ok.exit_code, 217);
  // The title must be the first output; the text may stand anywhere after it, so it is looked for
  // with contains.
  EXPECT_TRUE(ok.output.startsWith("title: monformulaire_without_layout\n"))
      << ok.output.toStdString();
  EXPECT_TRUE(ok.output.contains(expected_text)) << ok.output.toStdString();

  const ProgramRun cancel = RunWithoutLayout("Cancel\n");
  EXPECT_EQ(cancel.exit_code, 0);
  EXPECT_TRUE(cancel.output.contains(expected_text)) << cancel.output.toStdString();
}

TEST(StartFailureTest, WithoutADisplayEndsWithOneLineAndStatus1) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows programs need no display variable: the desktop is always there";
#endif
  struct Case {
    const char* display;  // null: unset
    const char* reason;
  };
  const Case cases[] = {
      {nullptr, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {":97", "could not connect to display :97"},
  };
  for (const Case& c : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go too: the test program's main sets it to offscreen when it is
    // unset, and the child would inherit that and need no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QLatin1String(name));
    }
    if (c.display) environment.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MF_PROGRAM_WITHOUT_LAYOUT), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.reason;
    EXPECT_EQ(program.exitCode(), 1) << c.reason;
    // The whole error stream is compared, so one extra line from the toolkit fails the case.
    EXPECT_EQ(
        QString::fromLocal8Bit(program.readAllStandardError()).toStdString(),
        std::string("monformulaire_without_layout: cannot open a window: ") + c.reason + "\n");
  }
}

}  // namespace
}  // namespace mf
