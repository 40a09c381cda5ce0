// The menu paths of the help pages ("Edit ▸ Data ▸ Copy ▸ Column...") name items that the main
// window's menus show, in that order, with the English texts; the items a page places in a menu
// ("Save As in the editor's File menu", "the Edit menu's Mirror Data Matrix") are items of that
// menu of the page's windows or of the main window.
#include "controls/translator.h"
#include "shell/frmvarelo.h"
#include "shell/windowhelptopics.h"
#include "shell/windowregistry.h"
#include "showntexts.h"

#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <memory>
#include <vector>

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

QList<TMenuEntry> ShownItems(const QList<QAction *> &Items) {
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
    const QList<TMenuEntry> items = ShownItems(menuItems);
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

// Every item below a menu, shown or hidden (a page may say that this version hides an item).
QStringList ItemsBelow(const QAction *Menu) {
  QStringList items;
  if (Menu->menu())
    for (const QAction *a : Menu->menu()->actions())
      if (!a->isSeparator()) items << Entry(a).Text << ItemsBelow(a);
  return items;
}

// The menus of a menu bar by their names, each with every item below it.
using TMenus = QMap<QString, QStringList>;
TMenus MenusOf(const QList<QAction *> &Bar) {
  TMenus menus;
  for (const QAction *a : Bar)
    if (!a->isSeparator()) menus[Entry(a).Text] << ItemsBelow(a);
  return menus;
}

// The item of Items that ends at End of Text (Before) or starts at it, the longest; empty for
// none.
QString ItemAt(const QString &Text, qsizetype End, const QStringList &Items, bool Before) {
  if (Before && Text.mid(End - Dots.size(), Dots.size()) == Dots) End -= Dots.size();
  QString found;
  for (const QString &item : Items) {
    const qsizetype at = Before ? End - item.size() : End;
    if (item.size() > found.size() && at >= 0 && Text.mid(at, item.size()) == item &&
        (at == 0 || !Text[at - 1].isLetterOrNumber()) && WordEndsAt(Text, at + item.size()))
      found = item;
  }
  return found;
}

class HelpMenuPaths : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    ASSERT_TRUE(LoadShippedLanguage("varelo-eng.itl", lgEnglish));
  }
  // The menu bars of the registered windows that have one, by the windows' help pages.
  QMap<QString, QList<TMenus>> WindowMenus() {
    QMap<QString, QList<TMenus>> menus;
    for (const QString &name : RegisteredWindowClasses()) {
      bool atStart = false;
      QWidget *form = BuiltRegisteredWindow(name, atStart);
      if (!form) continue;
      if (!atStart) Translator->TranslateComponent(form);
      if (auto *w = qobject_cast<QMainWindow *>(form); w && !w->menuBar()->actions().isEmpty())
        menus[WindowClassHelpTopic(name)] << MenusOf(w->menuBar()->actions());
      if (!atStart) {
        delete FrameOf(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
    return menus;
  }
};

TEST_F(HelpMenuPaths, NameItemsOfTheMainMenuInTheirOrder) {
  const QList<TMenuEntry> top = ShownItems(FFrm->menuBar()->actions());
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
      EXPECT_TRUE(fault.isEmpty())
          << name.toStdString() << ": "
          << text.mid(std::max<qsizetype>(at - 30, 0), end - at + 60).toStdString() << "\n  "
          << fault.toStdString();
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

// "Open in the editor's File menu", "Save As (File menu)", "the Edit menu's Mirror Data Matrix"
// and "menu Run" name a menu of the page's windows (of those only when the page says "the
// editor's" or "the window's") or of the main window, and an item below it.
TEST_F(HelpMenuPaths, PlaceItemsInTheMenusTheyName) {
  const QMap<QString, QList<TMenus>> own = WindowMenus();
  ASSERT_FALSE(own.isEmpty());
  const TMenus main = MenusOf(FFrm->menuBar()->actions());
  static const QRegularExpression inMenu(
      QStringLiteral(" in the (editor's |window's )?([A-Z][\\w-]*) menu\\b"));
  static const QRegularExpression inParentheses(QStringLiteral(" \\(([A-Z]\\w*) menu\\)"));
  static const QRegularExpression menusItem(QStringLiteral("\\b([A-Z]\\w*) menu's ([A-Z])"));
  static const QRegularExpression menuOnly(QStringLiteral("(?:\\(|, )menu ([A-Z]\\w*)"));
  const QString folder = VareloSourceDir() + QStringLiteral("/docs/help/");
  int named = 0;
  for (const QString &name : QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files)) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = RunningText(QString::fromUtf8(file.readAll()));
    const QList<TMenus> windows = own.value(QFileInfo(name).completeBaseName());
    const auto menusNamed = [&](const QString &Menu, bool OwnOnly) {
      QList<QStringList> found;
      for (const TMenus &m : windows)
        if (m.contains(Menu)) found << m[Menu];
      if (!OwnOnly && main.contains(Menu)) found << main[Menu];
      return found;
    };
    // the item that ends (Before) or starts at At of a menu Menu
    const auto expectItem = [&](const QString &Menu, bool OwnOnly, qsizetype At, bool Before) {
      const QList<QStringList> menus = menusNamed(Menu, OwnOnly);
      bool found = false;
      for (const QStringList &items : menus) found |= !ItemAt(text, At, items, Before).isEmpty();
      ++named;
      EXPECT_TRUE(found) << name.toStdString() << ": "
                         << text.mid(std::max<qsizetype>(At - 40, 0), 80).toStdString()
                         << "\n  the " << Menu.toStdString() << " menus hold "
                         << (menus.isEmpty() ? QStringLiteral("(no such menu)")
                                             : menus.first().join(QStringLiteral(" | ")))
                                .toStdString();
    };
    for (const QRegularExpressionMatch &m : inMenu.globalMatch(text))
      expectItem(m.captured(2), !m.captured(1).isEmpty(), m.capturedStart(), true);
    for (const QRegularExpressionMatch &m : inParentheses.globalMatch(text))
      expectItem(m.captured(1), false, m.capturedStart(), true);
    for (const QRegularExpressionMatch &m : menusItem.globalMatch(text))
      expectItem(m.captured(1), false, m.capturedStart(2), false);
    for (const QRegularExpressionMatch &m : menuOnly.globalMatch(text)) {
      ++named;
      EXPECT_FALSE(menusNamed(m.captured(1), false).isEmpty())
          << name.toStdString() << ": " << m.captured().toStdString() << " is no menu";
    }
  }
  EXPECT_GT(named, 5);
}

}  // namespace menupaths
