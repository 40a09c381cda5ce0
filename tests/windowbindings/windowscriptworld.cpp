// The world of the window-binding tests.
#include "windowscriptworld.h"

#include "exploration/exploration.h"
#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "scripting/windowbindings/windowbindings.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// Builds the setting in which test scripts drive real windows, and runs them. SetUp prepares
// temporary folders, registers the script bindings plus a TestHook procedure, and creates the
// runner; TearDown undoes this before the base fixture goes. Run compiles and executes one script,
// leaving its messages in Compiler and Output, which RunOk and ExpectGolden then judge.
void CloseAndFree(QObject *Form) {
  CloseFramedWindow(qobject_cast<QWidget *>(Form));
  // Qt's processEvents does not by itself carry out a deleteLater, so the deferred deletions are
  // sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowScriptWorld::RegisterFolderWindows() {
  RegisterExplorationWindows();
}

void WindowScriptWorld::SetUp() {
  ModelWindowWorld::SetUp();
  ASSERT_TRUE(Dirs.isValid());
  for (const char *sub : {"work", "scratch", "scripts"}) QDir(Dirs.path()).mkpath(sub);
  // The trailing slash matters because file names are appended directly, as in WorkDir +
  // "eig.png".
  WorkDir = Dirs.filePath("work") + u'/';
  ScratchDir = Dirs.filePath("scratch") + u'/';
  ScriptDir = Dirs.filePath("scripts") + u'/';
  AddScriptBindingsApi();
  RegisterWindowBindings();
  TScriptApiProvider p;
  p.Name = QStringLiteral("window bindings test");
  p.LibraryHeads = {{"procedure TestHook;",
                     [this](TPsCall &) {
                       // Hook is looked up at call time, so a test may set it after SetUp; an
                       // empty one does nothing.
                       if (Hook) Hook();
                     },
                     QString()}};
  AddScriptApiProvider(std::move(p));
  Status.OnEvents = [] { QCoreApplication::processEvents(); };
  Runner = std::make_unique<TScriptRunner>(Compiler, Output, Status);
  Runner->MonitorCalls = true;
}

void WindowScriptWorld::TearDown() {
  Runner.reset();
  // The provider's lambda captures this fixture, so it must not stay registered after the fixture
  // is destroyed.
  RemoveScriptApiProvider(QStringLiteral("window bindings test"));
  Hook = nullptr;
  WorkDir = ScratchDir = ScriptDir = QString();
  ModelWindowWorld::TearDown();
}

int WindowScriptWorld::Run(const QString &Source) {
  Compiler.Clear();
  Output.Clear();
  const int r =
      Runner->CompileAndExecuteScript(QStringLiteral("test.iscr"), Source.split(u'\n'), false);
  Deliver();
  return r;
}

void WindowScriptWorld::RunOk(const QString &Source) {
  // A failed ASSERT returns only from this helper; the calling test carries on.
  ASSERT_EQ(Run(Source), 0) << Output.Text().toStdString() << Compiler.Text().toStdString();
}

void WindowScriptWorld::ExpectGolden(const QString &Name) {
  const QString text = Out().join(u'\n') + u'\n';
  QFile out((VareloTestOutput() + QStringLiteral("/")) + Name + QStringLiteral(".out"));
  // Written before the golden file is opened, so the actual text is there to compare even when the
  // golden file is absent.
  if (out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
  QFile golden((VareloTestData() + QStringLiteral("/")) + Name + QStringLiteral(".golden"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
  EXPECT_EQ(text, QString::fromUtf8(golden.readAll())) << out.fileName().toStdString();
}
