// The end of the program after work: the program, started as a process of its own, loads a data
// set from a command script handed over to it, opens an analysis window and a chart, and File,
// Exit ends it with the exit code 0 (not a crash while the windows, the modules and the
// application object go).
#include "tests/common/eventwait.h"
#include "tests/common/filetesthelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

namespace {

// Two variables and a target of twelve objects, enough for a regression.
QByteArray SmallASC() {
  QByteArray text =
      "end of the program\n3\t;nr. of columns\n12\t;nr. of rows\n"
      "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal "
      "variables\n";
  for (int r = 1; r <= 12; ++r)
    text += '\t' + QByteArray::number(r) + '\t' + QByteArray::number(r * r % 7) + '\t' +
            QByteArray::number(2 * r + r * r % 7 + r % 3) + '\n';
  return text;
}

TEST(ProgramEnd, ExitAfterALoadAnAnalysisWindowAndAChartEndsTheProcessWithZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString data = dir.filePath(QStringLiteral("small.asc"));
  WriteBytes(data, SmallASC());
  const QString script = dir.filePath(QStringLiteral("work.isc"));
  WriteBytes(script, "importascfile(" + data.toUtf8() + ")\nmlrcalc\nnewchart(1)\n");
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VARELO_END_SCRIPT"), script);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  QSignalSpy finished(&program, &QProcess::finished);
  program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varelo_endrun"), {});
  ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
  // Only a safety limit: the program ends on its own once the script ran.
  ASSERT_TRUE(finished.wait(EventWaitLimitMs)) << "the program did not end";
  const QString shown = QString::fromUtf8(program.readAllStandardOutput());
  const std::string errors = program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
  EXPECT_EQ(program.exitCode(), 0) << errors;
  for (const char *window : {"FrmVarelo", "FrmMLR", "FrmPlots"})
    EXPECT_TRUE(shown.split(u'\n').contains(QLatin1String(window))) << window << "\n"
                                                                    << shown.toStdString();
}

}  // namespace
