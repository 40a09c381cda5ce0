// The logic behind the Setup and Help windows: language files, reordering favourites, the about
// box's texts, the mark colours' stored form and the desktop's grid and picture.
#include "foundation/colors.h"
#include "shell/aboutinfo.h"
#include "shell/colorthemes.h"
#include "shell/desktopbackground.h"
#include "shell/favoriteslist.h"
#include "shell/languagefiles.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

class LanguageFiles : public ShellWorld {
 protected:
  // An empty result stands for no active file yet, which the refusals below rely on.
  QByteArray Active() const { return ReadFileBytes(UserDir() + "varelo.itl"); }
};

TEST_F(LanguageFiles, ListTheFilesWithAMarkerAndTheLanguageTheyDeclare) {
  // Each file probes one rule: the first has no marker, the second has it in capitals on its
  // second line, the third lies in a subfolder, and the last has the marker but not the varelo-
  // prefix.
  WriteFileBytes(Home() + "varelo-nomark.itl", "[Exit]=Exit|$$\r\n");
  WriteFileBytes(Home() + "varelo-caps.itl", "first line\r\n[VARELO LANGUAGE]=Klingon|$$\r\n");
  WriteFileBytes(Home() + "more/varelo-sub.itl", "[Varelo Language]=Latina|$$\r\n");
  WriteFileBytes(Home() + "other.itl", "[Varelo Language]=Other|$$\r\n");
  // Keyed by file name, so the order in which the folder is scanned does not matter.
  std::map<QString, QString> found;
  for (const TLanguageFileEntry &e : ScanLanguageFiles(Home()))
    found[QFileInfo(e.Path).fileName()] = e.Language;
  const std::map<QString, QString> expected = {
      {"varelo-eng.itl", "English"}, {"varelo-ger.itl", "Deutsch"},  {"varelo-fra.itl", "Français"},
      {"varelo-esp.itl", "Español"}, {"varelo-caps.itl", "Klingon"}, {"varelo-sub.itl", "Latina"}};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(DeclaredLanguage("[Varelo Language]=Deutsch|$$"), "Deutsch");
  EXPECT_EQ(DeclaredLanguage("no marker"), "");
}

TEST_F(LanguageFiles, OnlyAListedFileBecomesTheActiveOne) {
  const QByteArray installed = ReadFileBytes(Home() + "varelo.itl");
  WriteFileBytes(Path("elsewhere/varelo-evil.itl"), "[Varelo Language]=Evil|$$\r\n");
  WriteFileBytes(Home() + "lang.itl", "[Varelo Language]=NoPrefix|$$\r\n");
  WriteFileBytes(Home() + "varelo-nomark.itl", "[Exit]=Exit|$$\r\n");
  // The last path begins with the home folder but climbs out of it through "..", so comparing the
  // start of the path would not be enough.
  for (const QString &refused :
       {Path("elsewhere/varelo-evil.itl"), Home() + "lang.itl", Home() + "varelo-nomark.itl",
        Home() + "varelo-missing.itl", Home() + "sub/../../elsewhere/varelo-evil.itl"}) {
    EXPECT_FALSE(MakeActiveLanguageFile(refused, Home(), UserDir())) << refused.toStdString();
    EXPECT_EQ(Active(), QByteArray());
  }
  // Even a listed file is refused when there is no user folder to copy it to.
  EXPECT_FALSE(MakeActiveLanguageFile(Home() + "varelo-ger.itl", Home(), QString()));
  EXPECT_TRUE(MakeActiveLanguageFile(Home() + "varelo-ger.itl", Home(), UserDir()));
  EXPECT_EQ(Active(), ReadFileBytes(Home() + "varelo-ger.itl"));
  // The choice is a copy in the user's folder; the installed file keeps its bytes.
  EXPECT_EQ(ReadFileBytes(Home() + "varelo.itl"), installed);
  EXPECT_FALSE(QDir(UserDir()).entryList(QDir::Files).join(' ').contains(".tmp"));
}

// A mark names the gap above the row of that number, counted before the row is taken out. Moving
// row 1 to mark 5 therefore puts it last of four, and for row 2 the marks 2 and 3 both mean its
// present place.
TEST(FavoritesOrder, DraggingARowInsertsItAtTheMark) {
  const struct {
    int From, Mark;
    QStringList Expected;
  } cases[] = {
      {3, 1, {"c", "a", "b", "d"}},                                // third row above the first
      {1, 5, {"b", "c", "d", "a"}},                                // first row below the last
      {2, 4, {"a", "c", "b", "d"}}, {2, 2, {"a", "b", "c", "d"}},  // dropped where it was
      {2, 3, {"a", "b", "c", "d"}}, {0, 1, {"a", "b", "c", "d"}},  // nothing selected
      {2, 6, {"a", "b", "c", "d"}},                                // mark outside
  };
  for (const auto &c : cases) {
    QStringList rows = {"a", "b", "c", "d"};
    MoveRowToMark(rows, c.From, c.Mark);
    EXPECT_EQ(rows, c.Expected) << c.From << " to " << c.Mark;
  }
}

TEST(AboutBox, BrandSizesFollowTheTextLength) {
  // The size is not simply falling: it goes down to 20 at 28 characters and is 21 again from 29.
  const std::pair<int, int> sizes[] = {{1, 32},  {20, 32}, {21, 29}, {24, 25},
                                       {28, 20}, {29, 21}, {60, 21}};
  for (const auto &[length, size] : sizes) EXPECT_EQ(BrandFontSize(length), size) << length;
}

TEST(AboutBox, MemoHoldsVersionMemoryAndTheClosingText) {
  // The brackets show which parts pass through the translation; the version line does not.
  const auto tr = [](const QString &s) { return QStringLiteral("<") + s + u'>'; };
  const int64_t MiB = 1024 * 1024;
  // Half a mebibyte on top of 8192 must print as 8192.5, so the unit is 1024 * 1024 bytes with one
  // decimal.
  const QStringList lines = AboutMemoLines("Brand", 8192 * MiB + MiB / 2, 100 * MiB, "", tr);
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0], "Brand - Version 5.200");
  EXPECT_EQ(lines[2], "<Total memory installed>: 8192.5 MB");
  EXPECT_EQ(lines[3], "<Available memory>: 100.0 MB");
  EXPECT_TRUE(lines[5].startsWith("<A product of> Korvel Software"));
  EXPECT_TRUE(lines[6].startsWith("https://"));
  // A closing text takes the place of the product lines from index 5. The backslash and n in it
  // become a line break, and an empty line follows.
  EXPECT_EQ(AboutMemoLines("B", 0, 0, "first\\nsecond", tr).mid(5, 3),
            QStringList({"first", "second", ""}));
  EXPECT_EQ(AboutMemoLines("B", 0, 0, "one line", tr).mid(5, 2), QStringList({"one line", ""}));
}

TEST(MarkColors, AreStoredAsFourHexNumbers) {
  EXPECT_EQ(MarkedDataColorsText({0x0000FF, 0xFF0000, 0xCC00BB, 0x808080}),
            "000000FF 00FF0000 00CC00BB 00808080");
}

TEST(ColorThemes, GiveFiveColoursEach) {
  EXPECT_EQ(ThemeColors(ctJupiter),
            (TThemeColors{0x800000, 0x001A40, 0xDEF4FF, 0x0000FF, 0x81A0D6}));
  EXPECT_EQ(ThemeColors(ctNeptun)[0], 0xFFEEDDu);
  // The names run parallel to the colours of a theme, so index 4 names the property that gets the
  // fifth colour.
  EXPECT_EQ(ThemeColorProperties()[4], std::string("ColorGrid"));
}

// The white ground makes every pixel recognizable that the painting leaves alone.
QImage Painted(const TDesktopLook &look, QSize size, int scroll = 0) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDesktopBackground(painter, size, look, scroll);
  return image;
}

TEST(Desktop, GridLinesStandEveryTwentyPixels) {
  TDesktopLook look;
  look.ColorBGGrid = 0x0000FF;  // red
  const QImage image = Painted(look, {205, 105});
  const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  // The lines are one pixel wide: 20 and 200 lie on vertical ones and 100 on a horizontal one,
  // while (21, 41) is just beside two of them. No line runs through the corner.
  EXPECT_EQ(image.pixel(20, 7), red);
  EXPECT_EQ(image.pixel(200, 93), red);
  EXPECT_EQ(image.pixel(33, 100), red);
  EXPECT_EQ(image.pixel(10, 10), white);
  EXPECT_EQ(image.pixel(0, 0), white);
  EXPECT_EQ(image.pixel(21, 41), white);
}

TEST(Desktop, PictureIsCentredOrStretchedAndALargeOneStartsAtTheCorner) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // One green pixel in the blue picture marks its top left corner wherever it is painted.
  picture.setPixel(0, 0, qRgb(0, 255, 0));
  TDesktopLook look;
  look.UseBGImage = true;
  look.BGImg = picture;
  const QRgb green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
  QImage centred = Painted(look, {100, 60});
  // Centred means (100 - 40) / 2 = 30 across and (60 - 20) / 2 = 20 down; a scroll of 7 moves the
  // corner down to 27.
  EXPECT_EQ(centred.pixel(30, 20), green);
  EXPECT_EQ(centred.pixel(29, 19), white);  // no grid under a picture
  EXPECT_EQ(Painted(look, {100, 60}, 7).pixel(30, 27), green);
  // Centring 40 by 20 in 30 by 10 would start at -5 and cut off the corner, so the picture starts
  // at 0.
  const QImage large = Painted(look, {30, 10});
  EXPECT_EQ(large.pixel(0, 0), green);
  EXPECT_EQ(large.pixel(29, 9), blue);
  look.BGImgAligned = true;
  const QImage stretched = Painted(look, {100, 60});
  EXPECT_EQ(stretched.pixel(99, 59), blue);
  // Stretching enlarges each pixel 2.5 times across and 3 times down, so the green one also covers
  // (1, 1).
  EXPECT_EQ(stretched.pixel(1, 1), green);
  look.UseBGImage = false;
  EXPECT_EQ(Painted(look, {100, 60}).pixel(40, 20), qRgb(0, 0, 0));  // the grid again
}

}  // namespace
