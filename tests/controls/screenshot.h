// Saves a control's picture at device pixel ratios 1 and 2 into the test output folder, so a
// person can look at both.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>
#include "tests/common/testpaths.h"

template <class Control>
void SaveScreenshots(const Control &control, const QString &name) {
  QDir().mkpath(VareloTestOutput());
  for (const int dpr : {1, 2}) {
    const QImage image = control.RenderImage(dpr);
    EXPECT_EQ(image.size(), control.size() * dpr);
    const QString file = (VareloTestOutput() + QStringLiteral("/%1-dpr%2.png")).arg(name).arg(dpr);
    EXPECT_TRUE(image.save(file)) << file.toStdString();
  }
}
