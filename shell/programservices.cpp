/*
 * Starts the stopwatch, removes a leftover watch file and composes the version caption.
 */
#include "shell/programservices.h"

#include "controls/translator.h"
#include "foundation/stopwatch.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QFile>

void DeleteWatchFile() {
  StartStopwatch();
  // WorkDir must already end in a separator, because the file name is appended directly.
  QFile::remove(WorkDir + QStringLiteral("$$Watch$.$$$"));
}

QString VersionCaption() {
  return Translator->Translate(QStringLiteral("Varelo - Version")) + QLatin1Char(' ') +
         ProgramVersionText();
}
