// The menu paths of the help pages ("Edit ▸ Data ▸ Copy ▸ Column...") name items that the main
// window's menus show, in that order, with the English texts.
#include "shell/frmvarelo.h"

#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

// Named: the test files of a batch share one translation unit.
namespace menupaths {

const QString Arrow = QStringLiteral(" \u25B8");
const QString Dots = QStringLiteral("...");
// Without Python the script commands say how to get them; the item keeps its name.
const QString InstallHint =
    QStringLiteral(" (install Python and the required packages to activate the button)");

struct TMenuEntry {
  QString Text;  // as shown, without the mnemonic mark and the closing dots
  bool Dots = false;
  QList<QAction *> Items;  // of its submenu
};

// What the reader sees of an item: "&" marks a mnemonic, "&&" is an ampersand.
TMenuEntry Entry(const QAction *Action) {
  TMenuEntry e;
  e.Text = Action->text().replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  e.Text.remove(u'&').replace(u'\x01', u'&').replace(QChar(0x2026), Dots).remove(InstallHint);
  e.Dots = e.Text.endsWith(Dots);
  if (e.Dots) e.Text.chop(Dots.size());
  if (Action->menu()) e.Items = Action->menu()->actions();
  return e;
}

QList<TMenuEntry> Shown(const QList<QAction *> &Items) {
  QList<TMenuEntry> shown;
  for (const QAction *a : Items)
    if (!a->isSeparator() && a->isVisible()) shown << Entry(a);
  return shown;
}

bool WordEndsAt(const QString &Text, qsizetype At) {
  return At >= Text.size() || !Text[At].isLetterOrNumber();
}

// The page as running text: lines joined, links as their text, emphasis and code marks gone,
// "…" as three dots.
QString RunningText(const QString &Page) {
  static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
  QString text = Page;
  text.replace(link, QStringLiteral("\\1")).replace(QChar(0x2026), Dots);
  text.remove(u'*').remove(u'`').replace(u'\n', u' ');
  return text.simplified();
}

// Follows the path that starts with the top menu ending at Text[At - 1] and returns where it
// ends; Fault names the first step that is no item of the menu before it.
qsizetype FollowPath(const QString &Text, qsizetype At, const QList<TMenuEntry> &Top,
                     QString &Fault) {
  const TMenuEntry *menu = nullptr;
  for (const TMenuEntry &m : Top)
    if (At >= m.Text.size() && Text.mid(At - m.Text.size(), m.Text.size()) == m.Text &&
        (At == m.Text.size() || !Text[At - m.Text.size() - 1].isLetterOrNumber()))
      menu = &m;
  if (!menu) {
    Fault = QStringLiteral("does not start at a menu of the menu bar");
    return At + Arrow.size();
  }
  QString path = menu->Text;
  // the items by value: an entry of the last step's list is gone with that list
  QList<QAction *> menuItems = menu->Items;
  while (Text.mid(At, Arrow.size()) == Arrow) {
    At += Arrow.size() + 1;
    const QList<TMenuEntry> items = Shown(menuItems);
    const TMenuEntry *next = nullptr;
    for (const TMenuEntry &item : items)
      if (Text.mid(At, item.Text.size()) == item.Text && WordEndsAt(Text, At + item.Text.size()) &&
          (!next || item.Text.size() > next->Text.size()))
        next = &item;
    if (!next) {
      QStringList names;
      for (const TMenuEntry &item : items) names << item.Text;
      Fault = QStringLiteral("after \"") + path + QStringLiteral("\" comes none of: ") +
              names.join(QStringLiteral(" | "));
      return At;
    }
    path += Arrow + u' ' + next->Text;
    At += next->Text.size();
    if (Text.mid(At, Dots.size()) == Dots) {
      if (!next->Dots) Fault = QStringLiteral("\"") + path + QStringLiteral("\" has no dots");
      At += Dots.size();
    }
    const bool deeper = Text.mid(At, Arrow.size()) == Arrow;
    if (deeper && next->Items.isEmpty())
      Fault = QStringLiteral("\"") + path + QStringLiteral("\" has no submenu");
    if (!Fault.isEmpty()) return At;
    menuItems = next->Items;
  }
  return At;
}

class HelpMenuPaths : public ShellWorld {
 protected:
  void TearDown() override {
    CloseMainWindow(FFrm);
    ShellWorld::TearDown();
  }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(HelpMenuPaths, NameItemsOfTheMainMenuInTheirOrder) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  FFrm = std::make_unique<TFrmVarelo>();
  FFrm->show();
  const QList<TMenuEntry> top = Shown(FFrm->menuBar()->actions());
  ASSERT_EQ(top.first().Text, "File");
  const QString folder = VareloSourceDir() + QStringLiteral("/docs/help/");
  static const QRegularExpression chainBreak(QStringLiteral("[,;:|()]|\\. "));
  int paths = 0;
  for (const QString &name : QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files)) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = RunningText(QString::fromUtf8(file.readAll()));
    for (qsizetype at = text.indexOf(Arrow); at >= 0; at = text.indexOf(Arrow, at)) {
      QString fault;
      const qsizetype end = FollowPath(text, at, top, fault);
      ++paths;
      EXPECT_TRUE(fault.isEmpty()) << name.toStdString() << ": "
                                   << text.mid(std::max<qsizetype>(at - 30, 0), end - at + 60)
                                          .toStdString()
                                   << "\n  " << fault.toStdString();
      at = std::max(end, at + 1);
      // The rest of a wrong path is no path of its own.
      while (!fault.isEmpty() && text.indexOf(Arrow, at) >= 0 &&
             !chainBreak.match(text.mid(at, text.indexOf(Arrow, at) - at)).hasMatch())
        at = text.indexOf(Arrow, at) + Arrow.size();
    }
  }
  // The pages give the way to their windows: a hundred and more paths.
  EXPECT_GT(paths, 100);
}

}  // namespace menupaths
