// The controls a help page names in its list of a window's controls are controls of that window,
// under the names the window shows in English: the bold names that open a table row or a list
// item of that section, and the one after "The button".
#include "controls/translator.h"
#include "shell/frmdatalist.h"
#include "shell/frmupdate.h"
#include "showntexts.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>
#include <memory>

// Named: the test files of a batch share one translation unit.
namespace helpcontrols {

// A name as the reader compares it: no mnemonic mark, closing dots or colon.
QString Plain(QString Text) {
  Text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  Text.replace(QChar(0x2026), QStringLiteral("...")).remove(QRegularExpression("\\s*\\(.*\\)$"));
  if (Text != QLatin1String("...") && Text.endsWith(QLatin1String("..."))) Text.chop(3);
  if (Text.endsWith(u':')) Text.chop(1);
  return Text.trimmed();
}

// The names the section Heading of Page gives its controls.
QStringList NamesOnPage(const char *Page, const char *Heading) {
  QFile f(VareloSourceDir() + "/docs/help/" + Page + ".md");
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(no page)")};
  static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
  QStringList names;
  bool inSection = false;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    if (line.startsWith(QLatin1String("## "))) inSection = line.mid(3) == QLatin1String(Heading);
    if (!inSection) continue;
    QString part;
    if (line.startsWith(QLatin1String("| **")))
      part = line.section(u'|', 1, 1);
    else if (line.startsWith(QLatin1String("- **")))
      part = line.left(line.indexOf(QLatin1String("**"), 4) + 2);
    else if (const qsizetype at = line.indexOf(QLatin1String("The button **")); at >= 0)
      part = line.mid(at);
    for (const QRegularExpressionMatch &m : bold.globalMatch(part)) {
      names << Plain(m.captured(1));
      if (!part.startsWith(u'|')) break;
    }
  }
  return names;
}

// Every text the window's widgets and actions show, shown now or not (a button may be hidden
// until a run starts); not their hints, which a reader sees only on the way.
QStringList TextsOfWindow(QWidget *Window) {
  QStringList texts;
  for (QWidget *w : Window->findChildren<QWidget *>()) {
    if (auto *b = qobject_cast<QAbstractButton *>(w)) texts << Plain(b->text());
    if (auto *l = qobject_cast<QLabel *>(w)) texts << Plain(l->text());
    if (auto *e = qobject_cast<QLineEdit *>(w)) texts << Plain(e->placeholderText());
    // the side text of the program's number fields and switches
    if (const QVariant side = w->property("LeftText"); side.isValid()) texts << Plain(side.toString());
  }
  for (QAction *a : Window->findChildren<QAction *>()) texts << Plain(a->text());
  return texts;
}

struct TControlsRow {
  std::string name;
  const char *Page, *Heading;
  std::function<QWidget *()> Build;
};

QWidget *Registered(const char *Class) {
  bool atStart = false;
  QWidget *form = BuiltRegisteredWindow(QLatin1String(Class), atStart);
  if (form) Translator->TranslateComponent(form);
  return form;
}

class HelpControls : public ModelWindowWorld, public testing::WithParamInterface<TControlsRow> {
 protected:
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    ASSERT_TRUE(LoadShippedLanguage("varelo-eng.itl", lgEnglish));
  }
};

TEST_P(HelpControls, ThePageNamesControlsOfTheWindow) {
  const QStringList names = NamesOnPage(GetParam().Page, GetParam().Heading);
  ASSERT_GE(names.size(), 3) << names.join(" | ").toStdString();
  QWidget *window = GetParam().Build();
  ASSERT_NE(window, nullptr);
  std::unique_ptr<QWidget> owned(window->parent() ? nullptr : window);
  const QStringList texts = TextsOfWindow(window);
  for (const QString &name : names)
    EXPECT_TRUE(texts.contains(name)) << GetParam().Page << ".md names \"" << name.toStdString()
                                      << "\"; the window shows "
                                      << texts.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpControls,
    testing::Values(
        TControlsRow{"DataFileBrowser", "data_file_browser", "Controls",
                     [] {
                       auto *form = new TFrmDataList;
                       Translator->TranslateComponent(form);
                       return form;
                     }},
        TControlsRow{"ScriptList", "vrlopas_scripts", "Buttons",
                     [] { return Registered("TFrmVrloScripts"); }},
        TControlsRow{"ScriptEditor", "vrlopas_script_editor", "Tool bar and menus",
                     [] { return Registered("TFrmScriptEdit"); }},
        TControlsRow{"UpdateWindow", "update", "The window",
                     [] {
                       auto *form = new TFrmUpdate;
                       Translator->TranslateComponent(form);
                       return form;
                     }}),
    RowName<TControlsRow>);

}  // namespace helpcontrols
