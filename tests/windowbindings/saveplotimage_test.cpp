// Pictures saved by FrmPCA.SavePlotAsImage on the wine data: they take the window's size (the
// size a script gives the window, else the one it opened with), the eigenvalue chart with the
// room its summary list takes, and the chart caption never covers the axis captions.
#include "windowscriptworld.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "regression/frmpca.h"
#include "scripting/windowbindings/pcamlrplscommon.h"
#include "shell/commdata.h"
#include "shell/windowregistry.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <string>

namespace {

struct TPictureCase {
  const char *Name;
  const char *Sizing;  // statements run after PCAGui
};

class SavedPCAPictures : public WindowScriptWorld,
                         public ::testing::WithParamInterface<TPictureCase> {
 protected:
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmPCA"));
    WindowScriptWorld::TearDown();
  }
  // The score/score chart as scores.png and the eigenvalue chart as eig.png. The score page
  // first: its first showing polishes the status line below the pages, which moves the layout a
  // little, as the user's first visit of a plot page does.
  void SavePictures() {
    RunOk(QStringLiteral("var l: TIntArray;\nbegin\nPCAGui(2);\n") +
          QLatin1String(GetParam().Sizing) +
          QStringLiteral("SetLength(l, 4); l[0] := 1; l[1] := 2; l[2] := 3; l[3] := 4;\n"
                         "FrmPCA.LoadDescriptors(l);\nFrmPCA.Calculate;\n"
                         "FrmPCA.SavePlotAsImage('scores.png', 3, false);\n"
                         "FrmPCA.SavePlotAsImage('eig.png', 1, false);\n"
                         "end."));
  }
  // The rectangle Page shows once it is the current page.
  QRect Shown(TFrmPCA &w, int Page, const std::function<QRect()> &Part) {
    w.Pages()->setCurrentIndex(Page);
    Deliver();
    return Part();
  }
};

TEST_P(SavedPCAPictures, TakeTheWindowsSizeWithTitlesApart) {
  SavePictures();
  auto *w = qobject_cast<TFrmPCA *>(GlobalForm(QStringLiteral("TFrmPCA")));
  ASSERT_NE(w, nullptr);
  for (const char *saved : {"FrmPCA.SavePlotAsImage (\"eig.png\",1,FALSE): 0",
                            "FrmPCA.SavePlotAsImage (\"scores.png\",3,FALSE): 0"})
    EXPECT_TRUE(Out().contains(QLatin1String(saved))) << Out().join('\n').toStdString();
  const QImage eig(WorkDir + "eig.png"), scores(WorkDir + "scores.png");
  TDEridi &eigChart = *w->RCEigVal->Chart;
  // the list and the chart of the summary page as the user sees them
  const QRect summary =
      Shown(*w, 0, [&] { return w->RLPCA->geometry().united(eigChart.geometry()); });
  EXPECT_EQ(eig.size(), summary.size());
  const QSize scoreChart = Shown(*w, 4, [&] { return w->RCScore2D->Chart->geometry(); }).size();
  EXPECT_EQ(scores.size(), scoreChart);

  const TChartAtSize asSaved(eigChart, eig.size());
  QImage picture(eig.size(), QImage::Format_RGB32);
  QPainter p(&picture);
  const TChartTitles titles = eigChart.TitleLayout(p);
  ASSERT_FALSE(titles.Caption.isEmpty());
  ASSERT_FALSE(titles.ScaleCaptions.empty());
  for (const QRect &axis : titles.ScaleCaptions) EXPECT_FALSE(titles.CaptionRect.intersects(axis));
  EXPECT_TRUE(picture.rect().contains(titles.CaptionRect));
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, SavedPCAPictures,
    ::testing::Values(TPictureCase{"AsOpened", ""},
                      TPictureCase{"NamedByTheScript",
                                   "FrmPCA.Width := 1100;\nFrmPCA.Height := 800;\n"}),
    [](const ::testing::TestParamInfo<TPictureCase> &i) { return std::string(i.param.Name); });

}  // namespace
