// Saving the chart, the dendrogram, the rotatable 3D display and the surface plot as images: the
// format by the extension, the resolution, SVG and PDF, the refused extension and the failed write
// with the display's look put back, and the clipboard.
#include "shell/imageexport.h"

#include "charts/dendrogrammodel.h"
#include "charts/deridi.h"
#include "charts/plot3d.h"
#include "shellfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QSvgRenderer>

// The rotatable display's header clashes with the chart's; its object is made elsewhere.
std::unique_ptr<QObject> NewRot3D(int Width, int Height);
// The parameter list has to match the definition in the file of the rotatable display; a
// difference still compiles here and shows up first at link time.
int SaveRot3D(QObject &Display, const QString &FName, TColor Bg, bool Adjust, double Dpi);
TColor Rot3DBackground(QObject &Display);

namespace {

// A TColor keeps red in its lowest byte and blue in its third, so 0x808000 is green and blue at
// 0x80 each, the QColor(0x00, 0x80, 0x80) expected of the plain chart below.
constexpr TColor Red = 0x0000FF, Teal = 0x808000;

// One display kind: how it is made at 400 x 300, saved and asked for its background colour.
struct TDisplayKind {
  // Becomes the suffix of the test's name, so it has to be unique among the kinds and made of
  // letters, digits or underscores, as GoogleTest demands.
  const char *name;
  // Hands over ownership as a plain QObject. Save and Background cast it back with static_cast and
  // no check, so the three functions of one row must agree on the concrete class.
  std::function<std::unique_ptr<QObject>()> Make;
  std::function<int(QObject &, const QString &, TColor, bool, double)> Save;
  std::function<TColor(QObject &)> Background;
};

std::vector<TDisplayKind> Kinds() {
  return {
      {"chart",
       [] {
         auto c = std::make_unique<TDEridi>();
         c->SetBounds(0, 0, 400, 300);
         // The teal background and the caption differ from the red and the "image caption" used
         // for saving, so a look that is not put back is noticed.
         c->SetWindColor(Teal);
         c->SetCaption("own caption");
         return std::unique_ptr<QObject>(std::move(c));
       },
       [](QObject &o, const QString &f, TColor bg, bool adjust, double dpi) {
         return SaveChartImage(f, static_cast<TDEridi &>(o), false, true, adjust, "image caption",
                               bg, dpi);
       },
       [](QObject &o) { return static_cast<TDEridi &>(o).WindColor(); }},
      {"rot3d", [] { return NewRot3D(400, 300); }, SaveRot3D, Rot3DBackground},
      {"dendrogram",
       [] {
         auto d = std::make_unique<TDendrogramModel>();
         d->SetSize(400, 300);
         return std::unique_ptr<QObject>(std::move(d));
       },
       [](QObject &o, const QString &f, TColor bg, bool adjust, double dpi) {
         return SaveDendrogramImage(f, static_cast<TDendrogramModel &>(o), bg, adjust, dpi);
       },
       [](QObject &o) {
         // All four background colours must come back; their sum stands for them.
         auto &d = static_cast<TDendrogramModel &>(o);
         return TColor(d.ColorScaleBackGnd() + d.ColorDendrogramBackGnd() + d.ColorEmptyArea() +
                       d.ColorLabelsBG());
       }},
      {"plot3d",
       [] {
         auto p = std::make_unique<TPlot3D>();
         p->SetSize(400, 300);
         return std::unique_ptr<QObject>(std::move(p));
       },
       [](QObject &o, const QString &f, TColor bg, bool adjust, double dpi) {
         return SavePlot3DImage(f, static_cast<TPlot3D &>(o), false, bg, adjust, dpi);
       },
       [](QObject &o) { return static_cast<TPlot3D &>(o).Colors().BakGnd; }},
  };
}

// Runs each test once per display kind. The background is read right after the display is made and
// before anything is saved, which makes it the reference for ExpectRestored.
class ImageExport : public ShellWorld, public testing::WithParamInterface<TDisplayKind> {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    FDisplay = GetParam().Make();
    FBackground = GetParam().Background(*FDisplay);
  }
  int Save(const QString &name, double dpi = 96) {
    // Red and the adjust flag go into each save, so the export has to work with a look other than
    // the display's own. At 96 dpi one display pixel becomes one image pixel.
    return GetParam().Save(*FDisplay, name, Red, true, dpi);
  }
  // The display's look as before the export.
  void ExpectRestored() {
    EXPECT_EQ(GetParam().Background(*FDisplay), FBackground);
    // The cast gives null for the other kinds; the chart is the one that was given a caption.
    if (auto *chart = dynamic_cast<TDEridi *>(FDisplay.get())) {
      EXPECT_EQ(chart->Caption(), "own caption");
    }
  }
  std::unique_ptr<QObject> FDisplay;
  TColor FBackground = 0;
};

TEST_P(ImageExport, BitmapFormatsFollowTheExtensionInAnyCase) {
  // The reader reports "jpeg" for .jpg in either case, so the expected format is listed beside the
  // extension instead of being derived from it.
  const struct {
    const char *Ext, *Format;
  } rows[] = {{".PNG", "png"}, {".bmp", "bmp"}, {".jpg", "jpeg"}, {".Jpg", "jpeg"}};
  for (const auto &row : rows) {
    const QString name = Path(QStringLiteral("img") + row.Ext);
    ASSERT_EQ(Save(name), imgDone) << row.Ext;
    QImageReader reader(name);
    EXPECT_EQ(reader.format(), row.Format) << row.Ext;
    EXPECT_EQ(reader.size(), QSize(400, 300)) << row.Ext;
  }
  ExpectRestored();
}

TEST_P(ImageExport, ResolutionScalesTheBitmap) {
  ASSERT_EQ(Save(Path("big.png"), 192), imgDone);
  const QImage img(Path("big.png"));
  // 192 dpi is twice the 96 at which sizes are kept, so 400 x 300 becomes 800 x 600.
  EXPECT_EQ(img.size(), QSize(800, 600));
  // The resolution is held in whole dots per metre: 192 / 0.0254 is 7559.06, stored as 7559, which
  // reads back as 191.9986. Hence the tolerance.
  EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, 192, 0.5);
}

TEST_P(ImageExport, VectorFilesKeepTheDisplaySize) {
  ASSERT_EQ(Save(Path("v.svg")), imgDone);
  QSvgRenderer svg(Path("v.svg"));
  EXPECT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 400, 300));
  ASSERT_EQ(Save(Path("v.pdf")), imgDone);
  EXPECT_TRUE(ReadFileBytes(Path("v.pdf")).startsWith("%PDF"));
  ExpectRestored();
}

TEST_P(ImageExport, RefusedExtensionWritesNothingAndRestoresTheLook) {
  // The long spelling .jpeg is refused although .jpg is accepted.
  for (const char *name : {"x.jpeg", "x.gif", "noextension"}) {
    EXPECT_EQ(Save(Path(name)), imgRefusedExtension) << name;
    EXPECT_FALSE(QFile::exists(Path(name))) << name;
    ExpectRestored();
  }
}

TEST_P(ImageExport, UnwritableTargetGivesMinusTwo) {
  EXPECT_EQ(Save(Path("no/such/folder/x.png")), imgWriteFailed);
  ExpectRestored();
  // A folder in the place of the file cannot be replaced: it stays as it was.
  QDir().mkpath(Path("taken.png/inner"));
  // The inner folder makes taken.png a folder with content, so its survival shows that nothing was
  // cleared away to make room for the image.
  EXPECT_EQ(Save(Path("taken.png")), imgWriteFailed);
  EXPECT_TRUE(QFileInfo(Path("taken.png/inner")).isDir());
  ExpectRestored();
}

TEST_P(ImageExport, EmptyNameFillsTheClipboard) {
  // Cleared first, so that an image left by the kind tested before cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(Save(QString()), imgDone);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 300));
  ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(Displays, ImageExport, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<TDisplayKind> &info) {
                           return std::string(info.param.name);
                         });

class ChartImage : public ShellWorld {};

TEST_F(ChartImage, BackgroundAndCaptionGoIntoTheImageOnly) {
  TDEridi chart;
  chart.SetBounds(0, 0, 400, 300);
  chart.SetWindColor(Teal);
  // With the adjust flag off the red argument has no effect and the image keeps the chart's teal;
  // the next call turns the flag on and gets red.
  ASSERT_EQ(SaveChartImage(Path("plain.png"), chart, false, false, false, QString(), Red), 0);
  ASSERT_EQ(SaveChartImage(Path("red.png"), chart, false, false, true, "caption", Red), 0);
  const QImage plain(Path("plain.png")), red(Path("red.png"));
  EXPECT_EQ(plain.pixelColor(1, 1), QColor(0x00, 0x80, 0x80));
  EXPECT_EQ(red.pixelColor(1, 1), QColor(0xFF, 0, 0));
  EXPECT_EQ(chart.WindColor(), Teal);
  EXPECT_TRUE(chart.Caption().isEmpty());
  // Same red background but no caption: the image must differ from the one before, which shows
  // that the caption was really drawn there.
  ASSERT_EQ(SaveChartImage(Path("caption.png"), chart, false, false, true, QString(), Red), 0);
  EXPECT_NE(QImage(Path("caption.png")), red);
}

}  // namespace
