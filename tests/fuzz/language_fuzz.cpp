// Language files (.itl): the translator's table, the declared language and the start-up load.
#include "fuzzharness.h"

#include "controls/languagefile.h"
#include "controls/translator.h"

#include <QFile>
#include <QFileInfo>

VARELO_FUZZ_TARGET(language) {
  const QString path = InputFile(input, QStringLiteral(".itl"));
  ROdezovedi2000 translator(QStringLiteral("Varelo"));
  CheckedRead("ROdezovedi2000::LoadFromStream", [&] {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) translator.LoadFromStream(f);
    translator.Translate(QStringLiteral("BF_OK"), {QStringLiteral("a")});
  });
  CheckedRead("LanguageOfFile", [&] { LanguageOfFile(path); });
  // The installation's active file, loaded as it is without a user folder.
  const QString home =
      QFileInfo(WriteScratchFile(QStringLiteral("home/") + ActiveLanguageFileName, input)).path();
  CheckedRead("LoadProgramLanguage", [&] { LoadProgramLanguage(translator, home, QString()); });
}
