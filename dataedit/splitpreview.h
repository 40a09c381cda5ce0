// The split window's preview of the part sizes and its report of a finished split.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

// The lines of the preview for the sizes PrepareSplitCounts gave (N objects): one per part in
// modes 0 and 1, one per test/training pair with AllPairs in mode 2, else the test and the
// training set under the translated words TestSet and TrainingSet.
QStringList SplitPreviewLines(int SplitMode, const TIntArray &Sizes, int N, bool AllPairs,
                              const QString &TestSet, const QString &TrainingSet);

// The third placeholder of the report: the first file, a quote, " ..... ", a quote and the last.
QString SplitFileSpan(const QStringList &FileNames);
