// Writes the help pages of the script editor's context help into the folder given as the first
// argument: one page per routine, member and class of the script API, generated from the same
// registration table that the completion lists come from, with the script functions' texts of
// the file given as the second argument.
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/contexthelp.h"
#include "scripting/editor/scriptdeclarations.h"
#include "scripting/host/programscripts.h"
#include "scripting/python/pythonapi.h"
#include "scripting/windowbindings/windowbindings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: varelo_scripthelp FOLDER ROUTINETEXTS\n");
    return 2;
  }
  QFile textFile(QString::fromLocal8Bit(argv[2]));
  if (!textFile.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const TRoutineTexts texts = ParseRoutineTexts(QString::fromUtf8(textFile.readAll()));
  RegisterScriptingServices();
  AddScriptBindingsApi();
  RegisterScriptingWindows();
  RegisterWindowBindings();
  RegisterPythonScripting();
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) return 1;
  for (const auto &[topic, html] : ScriptHelpPages(set, ScriptHelpGroups(set), texts)) {
    QFile f(dir.filePath(topic + QStringLiteral(".html")));
    const QByteArray bytes = html.toUtf8();
    if (f.exists() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes) continue;
    f.close();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
      return 1;
    }
  }
  return 0;
}
