// The controls each help page names are controls of its windows (the windows whose help topic it
// is), under the names they show in English: the bold names that open a table row or a list item
// of the page's control sections, the one after "The button", every bold name of the sections
// whose running text names the controls, and the bold items named after "right-click menu".
#include "charts/rotlabcontrol.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "regression/frmmodelwindow.h"
#include "shell/frmdataedit.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarsellist.h"
#include "shell/windowhelptopics.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>

#include <functional>
#include <memory>
#include <vector>

// Named: the test files of a batch share one translation unit.
namespace helpcontrols {

// A name as the reader compares it: no closing dots ("Select.." or "Open..."), colon or aside.
QString Bare(QString Text) {
  // a list's count in brackets, a unit or hint in parentheses
  static const QRegularExpression aside(QStringLiteral("\\s*(\\(.*\\)|\\[.*\\])$"));
  Text = Text.trimmed().replace(QChar(0x2026), QStringLiteral("...")).remove(aside);
  static const QRegularExpression dots(QStringLiteral("(?<=[^.])\\.\\.+$"));
  Text.remove(dots);
  if (Text.endsWith(u':')) Text.chop(1);
  return Text.trimmed();
}

// A text of a widget as the reader sees it: "&" marks a mnemonic, "&&" is an ampersand.
QString Plain(QString Text) {
  Text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  return Bare(Text);
}

QStringList PageLines(const QString &Page) {
  QFile f(VareloSourceDir() + "/docs/help/" + Page + ".md");
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
}

// The lines of the section Heading of Page.
QStringList SectionLines(const QString &Page, const QString &Heading) {
  QStringList lines;
  bool inSection = Heading.isEmpty();
  for (const QString &line : PageLines(Page)) {
    if (line.startsWith(QLatin1String("## "))) inSection = line.mid(3) == Heading;
    if (inSection) lines << line;
  }
  return lines;
}

// The bold names of Text, as the reader compares them.
QStringList BoldNames(const QString &Text) {
  static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
  static const QRegularExpression escape(QStringLiteral("\\\\(.)"));  // a Markdown escape: "\<"
  QStringList names;
  for (const QRegularExpressionMatch &m : bold.globalMatch(Text))
    names << Bare(m.captured(1).replace(escape, QStringLiteral("\\1")));
  return names;
}

// The names the section Heading of Page gives its controls: the bold names of a table row's first
// cell, the first bold name of a list item, and the one after "The button".
QStringList NamesOnPage(const QString &Page, const QString &Heading) {
  QStringList names;
  for (const QString &line : SectionLines(Page, Heading)) {
    if (line.startsWith(QLatin1String("| **")))
      names << BoldNames(line.section(u'|', 1, 1));
    else if (line.startsWith(QLatin1String("- **")))
      names << BoldNames(line.left(line.indexOf(QLatin1String("**"), 4) + 2));
    else if (const qsizetype at = line.indexOf(QLatin1String("The button **")); at >= 0)
      names << BoldNames(line.mid(at)).mid(0, 1);
  }
  return names;
}

// Every bold name of the section Heading of Page, whose running text names the controls.
QStringList NamesInProse(const QString &Page, const QString &Heading) {
  return BoldNames(SectionLines(Page, Heading).join(u' ').simplified());
}

// The bold names that follow "right-click menu" up to the end of the sentence, table cell or list
// item: the menu's items.
QStringList NamesInRightClickMenus(const QString &Page) {
  const QString text = PageLines(Page).join(u' ').simplified();
  static const QRegularExpression menu(
      QStringLiteral("right-click menu(\\*\\*)?(.*?)(\\.|\\||\\s-\\s|$)"));
  QStringList names;
  for (const QRegularExpressionMatch &m : menu.globalMatch(text)) names << BoldNames(m.captured(2));
  return names;
}

// Every text the window's widgets and actions show, shown now or not (a button may be hidden
// until a run starts); not their hints, which a reader sees only on the way.
QStringList TextsOfWindow(QWidget *Window) {
  QStringList texts{Plain(Window->windowTitle())};
  for (QWidget *w : Window->findChildren<QWidget *>()) {
    if (auto *b = qobject_cast<QAbstractButton *>(w)) texts << Plain(b->text());
    if (auto *l = qobject_cast<QLabel *>(w)) texts << Plain(l->text());
    if (auto *e = qobject_cast<QLineEdit *>(w)) texts << Plain(e->placeholderText());
    if (auto *g = qobject_cast<QGroupBox *>(w)) texts << Plain(g->title());
    if (auto *t = qobject_cast<QTabBar *>(w))
      for (int i = 0; i < t->count(); ++i) texts << Plain(t->tabText(i));
    if (auto *c = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < c->count(); ++i) texts << Plain(c->itemText(i));
    if (auto *r = qobject_cast<TReportListView *>(w)) {
      texts << Plain(r->CommonHeader());
      for (int c = 1; c <= r->NrOfColumns(); ++c) texts << Plain(r->Header(c));
    }
    if (auto *r = dynamic_cast<TRotLabControl *>(w)) texts << Plain(r->Model().Caption());
    // the side texts of the program's number fields and switches
    for (const char *side : {"LeftText", "RightText", "TopText", "BottomText"})
      if (const QVariant text = w->property(side); text.isValid()) texts << Plain(text.toString());
  }
  for (QAction *a : Window->findChildren<QAction *>()) {
    texts << Plain(a->text());
    // an item translated from its key each time its menu opens
    if (const QString key = a->data().toString(); key.startsWith(QLatin1String("BF_")))
      texts << Plain(TranslatedCaption(key));
  }
  // the window's own items of its charts' pop-up menus, which exist while a menu is open
  if (auto *m = qobject_cast<TFrmModelWindow *>(Window))
    for (const auto &chart : m->Charts())
      if (chart->AddMenuItems) {
        QMenu menu;
        chart->AddMenuItems(menu);
        for (QAction *a : menu.actions()) texts << Plain(a->text());
      }
  return texts;
}

// The hints of the window's widgets and actions.
QStringList HintsOfWindow(QWidget *Window) {
  QStringList hints;
  for (QWidget *w : Window->findChildren<QWidget *>())
    if (!w->toolTip().isEmpty()) hints << Plain(w->toolTip());
  for (QAction *a : Window->findChildren<QAction *>())
    if (!a->toolTip().isEmpty()) hints << Plain(a->toolTip());
  return hints;
}

// The hints a page quotes: after "hint reads" (a control of its windows) and after "tool button"
// (one of the main window's), each with whether it is the main window's.
std::vector<std::pair<QString, bool>> HintsOnPage(const QString &Page) {
  static const QRegularExpression quoted(
      QStringLiteral("(hint reads|tool button) \"([^\"]+)\""));
  std::vector<std::pair<QString, bool>> hints;
  for (const QRegularExpressionMatch &m : quoted.globalMatch(PageLines(Page).join(u' ')))
    hints.emplace_back(Plain(m.captured(2)), m.captured(1) == QLatin1String("tool button"));
  return hints;
}

struct TControlSections {
  QStringList Sections;
  QStringList Prose = {};  // sections whose every bold name is a control's
  // a window whose texts count too: the page describes one tab of it
  QString Window = {};
};

// The sections that name a page's controls where they are not "Controls" ("" is the text before
// the first heading), the sections that name them in running text, and another window of a page.
const QMap<QString, TControlSections> &OtherSections() {
  static const QMap<QString, TControlSections> other = {
      {"3d_rotation", {{"Controls", "Mouse modes"}}},
      {"baseline_correction", {{"Controls", "Baseline Type"}}},
      {"calibrating_chart", {{}, {"", "Adding calibration points"}, "TFrmDigitize"}},
      {"cluster_analysis", {{"Controls", "Correlation structure of variables"}}},
      {"comment_edit", {{""}}},
      {"contingency_analysis", {{}, {"Controls"}}},
      {"cross_correlation_table", {{"Indicating values"}}},
      {"excel_import", {{""}}},
      {"export_csv", {{""}}},
      {"export_textfile", {{}, {""}}},
      {"favorites", {{}, {""}, "TFrmVarelo"}},
      {"heading_generator", {{""}}},
      {"help_viewer", {{"The viewer"}}},
      {"import_csv", {{""}}},
      {"input_dialogs", {{""}}},
      {"math_form_const_var_ops", {{}, {""}}},
      {"matrix_survey_plot", {{"Buttons", "Pages", "Editing names, scales and classes"}}},
      {"multiclass_lda", {{}, {"Controls"}}},
      {"numerical_data_editor", {{}, {"Editing", "Marks", "Moving around"}}},
      {"plot_options", {{"Groups"}}},
      {"plot_window", {{"Buttons"}}},
      {"plotsymbolssetup", {{""}}},
      {"preferences_dirs", {{""}, {}, "TFrmSetupGeneral"}},
      {"preferences_general", {{""}}},
      {"preferences_scriptedi", {{""}, {}, "TFrmSetupGeneral"}},
      {"progress_window", {{}, {""}}},
      {"protocol_window", {{"Pages", "Tool bar"}}},
      {"python_script_editor", {{}, {"", "Running a script"}}},
      {"saveimagetodisk", {{""}}},
      {"scaling", {{"Type of Scaling", "Apply Scaling to"}}},
      {"select_from_matrixstack", {{}, {""}}},
      {"selecting_variables_and_objects", {{"Buttons"}}},
      {"shuffle_the_data", {{}, {""}}},
      {"sorting_the_data", {{""}}},
      {"splitting_a_data_set", {{""}}},
      {"statistical_tests", {{"Marking the samples"}}},
      {"update", {{"The window"}}},
      {"varselrepos", {{"The window"}}},
      {"vrlopas_script_editor", {{"Tool bar and menus"}}},
      {"vrlopas_scripts", {{"Buttons"}}},
      {"work_with_clipboard", {{"Choosing what to transfer", "Buttons"}}},
  };
  return other;
}

TControlSections ControlSections(const QString &Page) {
  return OtherSections().value(Page, {{QStringLiteral("Controls")}});
}

class HelpControls : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    ASSERT_TRUE(LoadShippedLanguage("varelo-eng.itl", lgEnglish));
  }
  // Adds the texts of Window to those of its class's page.
  void Gather(const QString &Class, QWidget *Window) {
    const QString page = WindowClassHelpTopic(Class);
    if (!page.isEmpty()) FTexts[page] << TextsOfWindow(Window);
    if (!page.isEmpty()) FHints[page] << HintsOfWindow(Window);
  }
  // Each control Page names is shown by its windows.
  void ExpectControlsShown(const QString &Page) {
    EXPECT_TRUE(QFile::exists(VareloSourceDir() + "/docs/help/" + Page + ".md"))
        << Page.toStdString();
    const TControlSections sections = ControlSections(Page);
    QStringList names;
    for (const QString &section : sections.Sections) names << NamesOnPage(Page, section);
    for (const QString &section : sections.Prose) names << NamesInProse(Page, section);
    names << NamesInRightClickMenus(Page);
    QStringList texts = FTexts.value(Page);
    if (!sections.Window.isEmpty()) texts << FTexts.value(WindowClassHelpTopic(sections.Window));
    for (const QString &name : names)
      EXPECT_TRUE(texts.contains(name))
          << Page.toStdString() << ".md names \"" << name.toStdString() << "\"; its windows show "
          << texts.join(" | ").toStdString();
    for (const auto &[hint, mainWindow] : HintsOnPage(Page)) {
      const QStringList &shown =
          FHints.value(mainWindow ? WindowClassHelpTopic(QStringLiteral("TFrmVarelo")) : Page);
      EXPECT_TRUE(shown.contains(hint)) << Page.toStdString() << ".md quotes the hint \""
                                        << hint.toStdString() << "\"; the window's hints are "
                                        << shown.join(" | ").toStdString();
    }
  }
  QMap<QString, QStringList> FTexts;  // of every window of a page
  QMap<QString, QStringList> FHints;
};

TEST_F(HelpControls, EveryPageNamesControlsOfItsWindows) {
  for (const QString &name : RegisteredWindowClasses()) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    if (!form) continue;
    // translated as a launch does, then shown: some windows fill their lists when first shown
    if (!atStart) Translator->TranslateComponent(form);
    FrameOf(form)->show();
    Deliver();
    Gather(name, form);
    if (!atStart) {
      delete FrameOf(form);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  for (const auto &[name, build] : WindowsOutsideTheRegistry()) {
    std::unique_ptr<QWidget> form(build());
    Translator->TranslateComponent(form.get());
    form->show();
    Deliver();
    Gather(name, form.get());
  }
  Gather(QStringLiteral("TFrmVarelo"), FFrm.get());
  Gather(QStringLiteral("TFrmDataEdit"), FrmDataEdit);
  Translator->TranslateComponent(FrmVarselList());
  Gather(QStringLiteral("TFrmVarselList"), FrmVarselList());
  ASSERT_GT(FTexts.size(), 60);
  QStringList pages = FTexts.keys();
  for (const QString &page : OtherSections().keys()) {
    EXPECT_TRUE(FTexts.contains(page) || !OtherSections()[page].Window.isEmpty())
        << page.toStdString() << ".md is the page of no window";
    if (!pages.contains(page)) pages << page;
  }
  for (const QString &page : pages) ExpectControlsShown(page);
}

}  // namespace helpcontrols
