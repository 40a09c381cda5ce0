// Preview and report texts of the split window.
#include "dataedit/splitpreview.h"

// Turns part sizes into preview lines according to the split mode, and names a range of files by
// its first and last entry.
QStringList SplitPreviewLines(int SplitMode, const TIntArray &Sizes, int N, bool AllPairs,
                              const QString &TestSet, const QString &TrainingSet) {
  QStringList lines;
  if (Sizes.empty()) return lines;
  if (SplitMode != 2) {
    for (size_t i = 0; i < Sizes.size(); ++i)
      lines << QStringLiteral("%1: %2").arg(int(i + 1), 2).arg(Sizes[i]);
  } else if (AllPairs) {
    for (size_t i = 0; i < Sizes.size(); ++i)
      lines << QStringLiteral("Set %1: %2 test, %3 training")
                   .arg(int(i + 1), 2)
                   .arg(Sizes[i])
                   .arg(N - Sizes[i]);
  } else {
    // Only the first size counts here, as the test set; with N = 100 and a size of 30 the training
    // line shows 70.
    lines << TestSet + QStringLiteral(": ") + QString::number(Sizes[0])
          << TrainingSet + QStringLiteral(": ") + QString::number(N - Sizes[0]);
  }
  return lines;
}

QString SplitFileSpan(const QStringList &FileNames) {
  if (FileNames.isEmpty()) return {};
  // The outer quotes are not part of the result.
  return FileNames.first() + QStringLiteral("\" ..... \"") + FileNames.last();
}
