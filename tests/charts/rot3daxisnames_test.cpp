// The names of the rotation display's axes stay whole inside the display, set up as the 3D
// rotation window sets it, at its default size and its smallest, whichever way the axes point.
#include "charts/rot3d.h"

#include <QFontMetrics>
#include <QRect>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TDisplayCase {
  const char *Name;
  int Width, Height;
};

class Rot3DAxisNames : public ::testing::TestWithParam<TDisplayCase> {};

TEST_P(Rot3DAxisNames, StayWholeInsideTheDisplayAtEveryAngle) {
  TRot3D d;
  d.SetSize(GetParam().Width, GetParam().Height);
  d.SetCentX(240);
  d.SetCentY(240);
  d.SetMagnification(2.0 / 3.0);
  d.SetAxSize(800);
  // The longest column name of the wine sample, and one of another language.
  d.SetAxNameX(QStringLiteral("OD280/OD315 of diluted wines"));
  d.SetAxNameY(QStringLiteral("Nichtflavonoid-Phenole"));
  d.SetAxNameZ(QStringLiteral("Intensité de couleur"));
  const QFontMetrics fm(d.Font());
  const QRect display(0, 0, d.Width(), d.Height());
  int cut = 0;
  std::string first;
  for (int a = 0; a < 360; a += 15)
    for (int b = 0; b < 360; b += 15) {
      d.SetViewAngles(a, b, 15);
      for (int axis = 0; axis < 3; ++axis) {
        if (display.contains(d.AxisNameRect(axis, fm))) continue;
        if (cut++ == 0)
          first = "axis " + std::to_string(axis) + " at " + std::to_string(a) + ", " +
                  std::to_string(b);
      }
    }
  EXPECT_EQ(cut, 0) << "first cut: " << first;
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, Rot3DAxisNames,
    ::testing::Values(TDisplayCase{"DefaultWindow", 490, 540},
                      TDisplayCase{"SmallestDisplay", 300, 300}),
    [](const ::testing::TestParamInfo<TDisplayCase> &i) { return std::string(i.param.Name); });

}  // namespace
