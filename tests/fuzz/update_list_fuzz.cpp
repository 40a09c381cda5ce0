// The update server's list (after its signature is checked): its version line and report-list
// rows, every target confined to the program's folders.
#include "fuzzharness.h"

#include "shell/updatelist.h"

#include <QFileInfo>

// The helper ends each folder path with a slash, which the prefix test below relies on: without
// it, update/homework/x would count as lying in update/home.
VARELO_FUZZ_TARGET(update_list) {
  const auto folder = [](const char *name) {
    return QFileInfo(WriteScratchFile(QLatin1String(name) + QStringLiteral("/.keep"), {})).path() +
           u'/';
  };
  TUpdateRoots roots;
  roots.HomeDir = folder("update/home");
  roots.WorkDir = folder("update/work");
  roots.ScriptDir = folder("update/scripts");
  roots.ExeDir = folder("update/bin");
  roots.ExeName = QStringLiteral("varelo");
  TUpdateList list;
  int result = 0;
  CheckedRead("ParseUpdateList", [&] { result = ParseUpdateList(input, roots, list); });
  if (result != 0) {
    // A refusal must leave the list empty, even if the first rows were good and a later one was
    // not.
    if (!list.Entries.empty()) BreakContract("ParseUpdateList: a refused list kept rows");
    return;
  }
  for (const TUpdateEntry &e : list.Entries) {
    const QString target = QFileInfo(e.TargetFile).absoluteFilePath();
    bool inside = false;
    for (const QString &root : {roots.HomeDir, roots.WorkDir, roots.ScriptDir, roots.ExeDir})
      inside = inside || target.startsWith(root);
    // A prefix match compares text only and would accept update/home/../x, so a /../ anywhere in
    // the path is refused as well.
    if (!inside || target.contains(QStringLiteral("/../")))
      BreakContract("ParseUpdateList: a target outside the program's folders: " +
                    e.TargetFile.toStdString());
  }
}
