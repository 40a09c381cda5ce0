// Pictures of the chart: bitmaps of the chart and its plot area, PNG at chosen resolutions, SVG
// and PDF rendered back and compared with the bitmap, the clipboard, the file-name rule, failed
// saves, black-and-white colours and the printer placement.
#include "charts/charterrors.h"
#include "charts/deridi.h"
#include "charts/picturelayer.h"
#include "foundation/colors.h"
#include "foundation/errors.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// For pictures that go to the test output folder. Files made through the fixture's File() lie in a
// temporary folder that is deleted with the fixture.
QString OutPath(const QString &name) {
  return (VareloTestOutput() + QStringLiteral("/")) + name;
}

// Share of pixels whose colours differ by more than tol in some channel.
double Mismatch(const QImage &a, const QImage &b, int tol) {
  // Pictures of different size count as wholly different, so a size error fails the threshold
  // checks and no pixel is read outside the smaller picture.
  if (a.size() != b.size()) return 1;
  int bad = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      // The comparison adds 0 or 1, so a pixel that is off in several channels counts once. For a
      // picture of 320 x 240, a share of 0.03 is 2304 pixels.
      bad += std::abs(p.red() - q.red()) > tol || std::abs(p.green() - q.green()) > tol ||
             std::abs(p.blue() - q.blue()) > tol;
    }
  return double(bad) / (a.width() * a.height());
}

struct ChartExportTest : ::testing::Test {
  TDEridi chart;
  QTemporaryDir dir;
  void SetUp() override {
    chart.SetBounds(0, 0, 320, 240);
    chart.SetCaption("Exported chart");
    chart.SetRange(1, 0, 0, 10, 10);
    chart.SetDataColor(0x0000FF);
    chart.MoveTo(1.0, 1.0);
    chart.DrawTo(9.0, 8.0);
    chart.SetFillColor(0x00FF00);
    chart.Rectangle(2.0, 5.0, 4.0, 9.0);
    for (int i = 1; i < 10; ++i) chart.MarkAt(double(i), 10.0 - i, 3);
    chart.SetDataColor(0);
    chart.Text(6.0, 3.0, 10, "text");
    // Set up for all tests, although the plain bitmap copy leaves crosshairs out unless asked for
    // them.
    chart.CrossHairSetup(1, 0xFF0000, chBoth, psSolid, 1);
    chart.CrossHairSetPos(1, 5, 5);
  }
  QString File(const QString &name) const { return dir.filePath(name); }
};

TEST_F(ChartExportTest, BitmapsOfTheChartAndItsPlotArea) {
  // A null target must be accepted without a crash.
  chart.CopyToBitmap(nullptr, false);
  QImage whole, plot, withCross;
  // The copy has to work while painting is suppressed, and it leaves painting released afterwards.
  chart.SetSuppressPaint(true);
  chart.CopyToBitmap(&whole, false);
  EXPECT_FALSE(chart.SuppressPaint());
  EXPECT_EQ(whole.size(), QSize(320, 240));
  chart.CopyToBitmapDAOnly(&plot, false);
  // The plot area includes the pixels on both of its edges, hence the + 1. With margins of 50, 20,
  // 20 and 40 it is 251 x 181.
  EXPECT_EQ(plot.size(), QSize(320 - chart.MarginLeft() - chart.MarginRight() + 1,
                               240 - chart.MarginTop() - chart.MarginBottom() + 1));
  chart.CopyToBitmap(&withCross, false, true);
  int cx, cy;
  chart.R2M(1, 5, 5, cx, cy);
  // Twenty pixels right of the crossing lies on the horizontal line of the crosshair, away from
  // the mark near the centre. The same pixel of the plain copy must have another colour.
  EXPECT_EQ(QColorToTColor(withCross.pixelColor(cx + 20, cy)), 0xFF0000u);
  EXPECT_NE(QColorToTColor(whole.pixelColor(cx + 20, cy)), 0xFF0000u);
  // ToImage includes the crosshairs, so at least one pixel has to differ from the plain copy.
  EXPECT_EQ(Mismatch(whole, chart.ToImage(), 0) > 0, true) << "ToImage draws crosshairs";
}

TEST_F(ChartExportTest, BlackAndWhiteCopyRestoresTheColours) {
  chart.SetChartColor(0x80FFFF);
  chart.Scale1X()->SetColorScale(0xFF0000);
  QImage bw;
  chart.CopyToBitmap(&bw, true);
  EXPECT_EQ(chart.ChartColor(), 0x80FFFFu);
  EXPECT_EQ(chart.Scale1X()->ColorScale(), 0xFF0000u);
  for (int y = 0; y < bw.height(); ++y)
    for (int x = 0; x < bw.width(); ++x) {
      const QColor c = bw.pixelColor(x, y);
      // Equal channels mean a grey of some level; the test allows greys, not just pure black and
      // white.
      ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
    }
  // The folder does not exist, so the save throws after the colours have been switched for the
  // black-and-white picture.
  EXPECT_THROW(chart.CopyToPDF(File("missing/folder/x.pdf"), true), EQKTFileSysError);
  EXPECT_EQ(chart.ChartColor(), 0x80FFFFu) << "restored also when the save fails";
}

TEST_F(ChartExportTest, PngAtAChosenResolution) {
  for (const int dpi : {96, 300}) {
    SCOPED_TRACE(dpi);
    const QString name = OutPath(QStringLiteral("chart_export_%1dpi.png").arg(dpi));
    chart.CopyToImageFile(name, "PNG", dpi, false);
    QImage img(name);
    ASSERT_FALSE(img.isNull());
    // The chart's own size counts as 96 dpi, so at 300 dpi the 320 x 240 pixels become 1000 x 750.
    EXPECT_EQ(img.width(), int(std::lround(320 * dpi / 96.0)));
    EXPECT_EQ(img.height(), int(std::lround(240 * dpi / 96.0)));
    // The file stores whole dots per metre. Dividing by the inches in a metre gives the dpi back
    // with a small rounding error, hence the tolerance.
    EXPECT_NEAR(img.dotsPerMeterX() / 39.37007874015748, dpi, 0.5);
  }
  QImage screen;
  chart.CopyToBitmap(&screen, false);
  // Reads the file that the last pass of the loop above wrote.
  const QImage big(OutPath("chart_export_300dpi.png"));
  // Shrinking the large picture blends the edges of lines and letters, so both the colour
  // tolerance and the permitted share are generous.
  EXPECT_LT(Mismatch(big.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32),
                     screen.convertToFormat(QImage::Format_RGB32), 96),
            0.05)
      << "the same picture drawn finer";
}

TEST_F(ChartExportTest, SvgRendersBackLikeTheBitmap) {
  // The name passed in ends in .old.png, yet the file read next is chart_export.svg, because the
  // extension is replaced.
  chart.CopyToWMF(OutPath("chart_export.old.png"), false);
  const QString svg = OutPath("chart_export.svg");
  QSvgRenderer r(svg);
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(r.viewBox(), QRect(0, 0, 320, 240));
  QImage back(320, 240, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the background must be filled before the SVG is drawn
  // over it.
  back.fill(Qt::white);
  QPainter p(&back);
  r.render(&p);
  p.end();
  back.save(OutPath("chart_export_svg_rendered.png"));
  QImage screen;
  chart.CopyToBitmap(&screen, false);
  EXPECT_LT(Mismatch(back, screen.convertToFormat(QImage::Format_RGB32), 96), 0.03);
}

TEST_F(ChartExportTest, PdfHasOnePageThatLooksLikeTheBitmap) {
  const QString pdf = OutPath("chart_export.pdf");
  chart.CopyToPDF(pdf, false);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // The character after Page is part of the search, because the page tree object is written as
  // /Type /Pages and would be counted too.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1)
      << bytes.left(2000).constData();
  QProcess pp;
  // With -singlefile the tool appends .png to the given name but no page number, which is why the
  // result can be read under a fixed name below.
  pp.start(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, OutPath("chart_export_pdf_rendered")});
  ASSERT_TRUE(pp.waitForFinished(EventWaitLimitMs)) << "pdftoppm (poppler-utils) is needed";
  ASSERT_EQ(pp.exitCode(), 0);
  const QImage back(OutPath("chart_export_pdf_rendered.png"));
  QImage screen;
  chart.CopyToBitmap(&screen, false);
  // Rendered at 96 dpi, the page must come out at the chart's own pixel size, so it is the size of
  // the chart and not of a paper format.
  EXPECT_EQ(back.size(), screen.size());
  EXPECT_LT(Mismatch(back.convertToFormat(QImage::Format_RGB32),
                     screen.convertToFormat(QImage::Format_RGB32), 96),
            0.03);
}

TEST_F(ChartExportTest, ClipboardHoldsTheBitmapAndTheSvg) {
  QClipboard *cb = QApplication::clipboard();
  chart.CopyToClipboard(false);
  EXPECT_EQ(cb->image().size(), QSize(320, 240));
  chart.CopyToClipboardDAOnly(false);
  QImage plot;
  chart.CopyToBitmapDAOnly(&plot, false);
  EXPECT_EQ(cb->image().size(), plot.size());
  chart.CopyToClipboardWMF(false);
  // This copy puts two forms on the clipboard: the SVG data, and a bitmap for programs that take
  // images only.
  ASSERT_TRUE(cb->mimeData()->hasFormat("image/svg+xml"));
  EXPECT_TRUE(QSvgRenderer(cb->mimeData()->data("image/svg+xml")).isValid());
  EXPECT_EQ(cb->image().size(), QSize(320, 240));
}

// The name is cut at its first dot, so chart.old.png becomes chart.bmp. Dots in the folder part do
// not count: /pi.cs/chart keeps its folder and gets the extension added.
TEST(PictureFileNameTest, NameRule) {
  const struct {
    const char *in, *out;
  } cases[] = {{"/pics/chart.old.png", "/pics/chart.bmp"},
               {"/pics/chart", "/pics/chart.bmp"},
               {"/pi.cs/chart", "/pi.cs/chart.bmp"},
               {"chart.x", "chart.bmp"}};
  for (const auto &c : cases) EXPECT_EQ(PictureFileName(c.in, ".bmp"), c.out) << c.in;
}

TEST_F(ChartExportTest, BmpFileFollowsTheNameRuleAndFailuresKeepTheOldFile) {
  chart.CopyToBMP(File("chart.old.png"), false);
  const QImage bmp(File("chart.bmp"));
  EXPECT_EQ(bmp.size(), QSize(320, 240));
  QFile old(File("keep.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // An unknown picture format must fail without touching the file that already has this name.
  EXPECT_THROW(chart.CopyToImageFile(File("keep.png"), "NOSUCHFORMAT", 96, false),
               EQKTFileSysError);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
}

// The bounding box of what is not white on the first page of a PDF rendered at 96 dpi.
QRect InkOfPdf(const QString &pdf, const QString &png) {
  QProcess pp;
  pp.start(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, png});
  // If the tool fails, the empty rectangle makes the caller's size checks fail.
  if (!pp.waitForFinished(EventWaitLimitMs) || pp.exitCode() != 0) return {};
  const QImage img(png + ".png");
  QRect ink;
  // Grows the rectangle by each pixel darker than 250, so that almost white pixels still count as
  // paper.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 250) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST_F(ChartExportTest, PrintedPageIsCentredHalfAnInchDown) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  const QString pdf = OutPath("chart_printed_page.pdf");
  printer.setOutputFileName(pdf);
  // The window colour is grey so that the margins count as ink as well; with a white one the box
  // found would be smaller than the chart.
  chart.SetWindColor(0xC0C0C0);
  chart.PrintIt(printer, 1, false);
  const QRect ink = InkOfPdf(pdf, OutPath("chart_printed_page"));
  // A4 is 210 mm wide, which is 794 pixels at 96 dpi. The chart's left edge is therefore expected
  // at (794 - 320) / 2 = 237, and its top at 48, half an inch.
  const int pageW = int(std::lround(210 / 25.4 * 96));
  EXPECT_NEAR(ink.left(), (pageW - 320) / 2, 2);
  EXPECT_NEAR(ink.top(), 48, 2);
  EXPECT_NEAR(ink.width(), 320, 2);
  EXPECT_NEAR(ink.height(), 240, 2);
}

TEST_F(ChartExportTest, FailedPrintRaisesAndRestoresTheColours) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(File("no/such/folder/print.pdf"));
  chart.SetChartColor(0x80FFFF);
  // The print is asked for in black and white, so the chart colour checked next has been switched
  // and must be put back although printing fails.
  EXPECT_THROW(chart.PrintIt(printer, 1, true), EQKTDEridiError);
  EXPECT_EQ(chart.ChartColor(), 0x80FFFFu);
  EXPECT_FALSE(chart.SuppressPaint());
}

TEST_F(ChartExportTest, OpenPrinterAdvancesByTheScaledSize) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buf);
  pdf.setResolution(600);
  QPainter p(&pdf);
  int x = 100, y = 200;
  // The position is passed in and out. At 600 dpi a chart pixel is 600 / 96 = 6.25 dots, so 320 x
  // 240 advance x by 2000 and y by 1500.
  chart.CopyToOpenPrinter(p, x, y, 1, false);
  EXPECT_EQ(x, 100 + int(std::lround(320 * 6.25)));
  EXPECT_EQ(y, 200 + int(std::lround(240 * 6.25)));
  // Half the scale adds half as much, so x goes from 2100 to 3100.
  chart.CopyToOpenPrinter(p, x, y, 0.5, true);
  EXPECT_EQ(x, 100 + 2000 + 1000);
  EXPECT_EQ(p.transform(), QTransform()) << "the caller's painter as it was";
  // The PDF is completed when the painter ends, so the buffer is read after that.
  p.end();
  EXPECT_TRUE(buf.data().startsWith("%PDF"));
}

TEST(ChartWithoutWindowTest, ExportsFromTheCoreAlone) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 200, 150);
  chart.SetRange(1, 0, 0, 10, 10);
  chart.SetDataColor(0x0000FF);
  chart.MarkAt(5.0, 5.0, 3);
  QTemporaryDir dir;
  // 192 dpi is twice the base of 96, so both sides double to 400 x 300.
  chart.CopyToImageFile(dir.filePath("core.png"), "PNG", 192, false);
  EXPECT_EQ(QImage(dir.filePath("core.png")).size(), QSize(400, 300));
  chart.CopyToWMF(dir.filePath("core.svg"), false);
  EXPECT_EQ(QSvgRenderer(dir.filePath("core.svg")).viewBox(), QRect(0, 0, 200, 150));
  chart.CopyToPDF(dir.filePath("core.pdf"), false);
  QFile pdf(dir.filePath("core.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  QImage img;
  chart.CopyToBitmap(&img, false);
  int x, y;
  chart.R2M(1, 5, 5, x, y);
  // The pixel where the mark's position falls must show the data colour, which proves that the
  // core draws without a widget.
  EXPECT_EQ(QColorToTColor(img.pixelColor(x, y)), 0x0000FFu);
}

}  // namespace
