// The mnemonic letters given to a menu's entries.
#include "controls/menumnemonics.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(MenuMnemonics, FreeLettersWordStartsFirst) {
  const struct {
    QStringList Texts, Marked;
  } cases[] = {
      {{"File", "Edit", "Run", "Debug"}, {"&File", "&Edit", "&Run", "&Debug"}},
      {{"Save", "Save As", "Exit"}, {"&Save", "Save &As", "&Exit"}},
      {{"Find", "&File"}, {"F&ind", "&File"}},  // an own mnemonic is kept and counts
      {{"Black && White", "Blue"}, {"&Black && White", "B&lue"}},  // "&&" is no mnemonic
      {{"a", "A", ""}, {"&a", "&A", ""}},  // no free letter: one shared, none for no text
      {{"- 2 -"}, {"- &2 -"}},
      // the first text gives up its first letter so that the second gets one at all
      {{"Ab", "A"}, {"A&b", "&A"}},
      {{"Ab", "Bc", "A"}, {"A&b", "B&c", "&A"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WithMnemonics(c.Texts), c.Marked) << c.Texts.join(u'|').toStdString();
}

TEST(MenuMnemonics, ANewTextKeepsTheLetterOfTheOldOne) {
  const struct {
    const char *Marked, *Text, *Result;
  } cases[] = {
      {"&Python Scripts", "Python Scripts (install Python)", "&Python Scripts (install Python)"},
      {"Python &Scripts", "Python Scripts (hint)", "Python &Scripts (hint)"},
      {"&Python Scripts", "Skripte", "Skripte"},  // another text: no letter to keep
      {"Python Scripts", "Python Scripts (hint)", "Python Scripts (hint)"},
      {"&Python", "&Other", "&Other"},
  };
  for (const auto &c : cases) EXPECT_EQ(WithMnemonicOf(c.Marked, c.Text), c.Result) << c.Text;
}

TEST(MenuMnemonics, EachMenuOnItsOwn) {
  QMenu bar;
  QMenu *file = bar.addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("Find"));
  file->addSeparator();
  file->addAction(QStringLiteral("Fill"));
  bar.addAction(QStringLiteral("Format"));
  AddMnemonics(bar.actions());
  EXPECT_EQ(file->title(), "&File");
  EXPECT_EQ(bar.actions()[1]->text(), "F&ormat");
  EXPECT_EQ(file->actions()[0]->text(), "&Find");
  EXPECT_EQ(file->actions()[2]->text(), "F&ill");
}

}  // namespace
