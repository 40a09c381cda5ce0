// Every registered window in each of the four languages, built as the program builds it, shown
// at its default size and, where it can be resized, at 1280 x 800 and 1600 x 1000, every tab page
// in turn: no text on screen is an internal name, and every text is shown whole.
#include "showntexts.h"

#include "controls/frmprogress.h"
#include "controls/frmseldir.h"
#include "controls/msgdlgtables.h"
#include "controls/translator.h"
#include "exploration/exploration.h"
#include "shell/commdata.h"
#include "shell/frmdataedit.h"
#include "shell/frmlanguage.h"
#include "shell/frmupdate.h"
#include "shell/frmvarelo.h"
#include "shell/frmvarsellist.h"
#include "shell/frmwindowframe.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTabWidget>

namespace {

struct TLanguageRow {
  std::string name;
  const char *File;
  TLanguage Language;
  const char *Code;
};

// The lines of data/knowncuttexts.txt: the texts still cut, each "window|widget|text|language".
QSet<QString> KnownCutTexts(const QByteArray &File) {
  QSet<QString> known;
  for (const QString &line : QString::fromUtf8(File).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#')) known.insert(line);
  return known;
}

const QSize WindowSizes[] = {{1280, 800}, {1600, 1000}};

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QStringList NamesIn(QWidget *Form) {
  QStringList names;
  QObjectList objects{Form};
  for (QObject *o : Form->findChildren<QObject *>()) objects << o;
  for (QObject *o : objects) {
    if (!o->objectName().isEmpty()) names << o->objectName();
    names << QString::fromLatin1(o->metaObject()->className());
  }
  return names;
}

class WindowTexts : public ModelWindowWorld, public testing::WithParamInterface<TLanguageRow> {
 protected:
  void RegisterFolderWindows() override {
    // The program registers once; the world registers some folders again for each test.
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
    ASSERT_TRUE(LoadShippedLanguage(GetParam().File, GetParam().Language));
  }

  // The faults of the window's texts as laid out now, every tab page in turn.
  void Inspect(const QString &Class, QWidget *Form, const QString &Size) {
    const QStringList names = NamesIn(Form);
    const auto check = [&] {
      for (const TShownText &t : ShownTexts(Form)) {
        const QString key = Class + u'|' + t.Where + QStringLiteral("|'") + t.Text +
                            QStringLiteral("'|") + QLatin1String(GetParam().Code);
        if (const QString why = InternalNameFault(t, names); !why.isEmpty())
          InternalNames.insert(key, why + QStringLiteral(" at ") + Size);
        if (const QString why = CutTextFault(t); !why.isEmpty() && !CutTexts.contains(key))
          CutTexts.insert(key, why + QStringLiteral(" at ") + Size);
      }
    };
    check();
    for (QTabWidget *tabs : Form->findChildren<QTabWidget *>()) {
      if (!tabs->isVisible()) continue;
      const int current = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
        tabs->setCurrentIndex(i);
        Settle();
        check();
      }
      tabs->setCurrentIndex(current);
      Settle();
    }
  }

  // What the main window's launch does to a window it built before it shows it: translate it
  // and give it the launcher's size.
  static void Launched(const QString &Class, QWidget *Form, QWidget *Frame) {
    Translator->TranslateComponent(Form);
    for (const TLauncherDef &def : WindowLaunchers())
      if (Class == QLatin1String(def.Class) && def.Width > 0) Frame->resize(def.Width, def.Height);
  }

  // The caption the list of open windows shows for Form has a text in every language, and the
  // list shows the window under its title.
  void InspectListCaption(const QString &Class, QWidget *Form) {
    const QObject *watch = Form->findChild<QObject *>(QStringLiteral("WindowListCaption"),
                                                      Qt::FindDirectChildrenOnly);
    if (!watch) return;
    const QString caption = watch->property("Caption").toString();
    if (!Translator->Contains(caption))
      InternalNames.insert(Class + QStringLiteral("|window list|'") + caption + u'\'',
                           QStringLiteral("a caption of the window list without a translation"));
    // The list names the window as its title does.
    EnterInWindowList(Form, caption);
    const QString listed = FFrm->OpenWindowsBox()->currentText(), title = Form->windowTitle();
    if (title.isEmpty() || title.startsWith(QLatin1String("BF_")) || listed != title)
      ListNames.insert(Class + QStringLiteral(": listed as '") + listed + u'\'',
                       QStringLiteral("its title is '") + title + u'\'');
    LeaveWindowList(Form);
  }

  // Builds the window as a launch does (a start window is there already), shows and inspects it.
  void Walk(const QString &Class) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(Class, atStart);
    if (!form) return;
    QPointer<QWidget> frame = FrameOf(form);
    if (!atStart) Launched(Class, form, frame);
    InspectListCaption(Class, form);
    ShowAndInspect(Class, form, !atStart);
    if (frame && !atStart) {
      delete frame;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // The window at its size now (grown to its layout once shown, as a launch does) and, when it
  // can be resized, at the screen sizes; a window hidden before is hidden again.
  void ShowAndInspect(const QString &Class, QWidget *Form, bool AsLaunched = false) {
    QPointer<QWidget> frame = FrameOf(Form);
    const QSize start = frame->size();
    const bool hidden = !frame->isVisible();
    frame->show();
    if (AsLaunched) FitFrameToLayout(Form);
    Settle();
    Inspect(Class, Form, QStringLiteral("the default size"));
    if (frame && frame->minimumSize() != frame->maximumSize())
      for (const QSize &size : WindowSizes) {
        frame->resize(size.boundedTo(frame->maximumSize()).expandedTo(frame->minimumSize()));
        Settle();
        Inspect(Class, Form, QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
        // A picture of each window in German at the smaller screen size, for a person to look at.
        if (GetParam().Language == lgGerman && size == WindowSizes[0])
          frame->grab().save(VareloTestOutput() + QStringLiteral("/windowtexts-") + Class +
                             QStringLiteral("-ger.png"));
      }
    if (!frame) return;
    frame->resize(start);
    if (hidden) frame->hide();
    Settle();
  }

  QMap<QString, QString> InternalNames, CutTexts, ListNames;
};

TEST_P(WindowTexts, ShowNoInternalNameAndEveryTextWhole) {
  const QStringList classes = RegisteredWindowClasses();
  ASSERT_GT(classes.size(), 60);
  for (const QString &name : classes) Walk(name);
  // The windows the program builds outside the registry.
  ShowAndInspect(QStringLiteral("TFrmVarelo"), FFrm.get());
  ShowAndInspect(QStringLiteral("TFrmDataEdit"), FrmDataEdit);
  {
    TFrmLanguage language(FFrm.get());
    language.ScanDataFiles(QStringLiteral("MSG_list_itl_files"));
    ShowAndInspect(QStringLiteral("TFrmLanguage"), &language);
  }
  {
    TFrmUpdate update(FFrm.get());
    ShowAndInspect(QStringLiteral("TFrmUpdate"), &update);
  }
  {
    TFrmSelDir folders(FFrm.get());
    ShowAndInspect(QStringLiteral("TFrmSelDir"), &folders);
  }
  ShowAndInspect(QStringLiteral("TFrmVarselList"), FrmVarselList());
  {
    TFrmProgress progress(FFrm.get());
    progress.BeginProgress(
        Translator->Translate(QStringLiteral("calculating univariate descriptors")), 1);
    ShowAndInspect(QStringLiteral("TFrmProgress"), &progress);
  }
  for (auto it = InternalNames.cbegin(); it != InternalNames.cend(); ++it)
    ADD_FAILURE() << "internal name shown: " << it.key().toStdString() << " ("
                  << it.value().toStdString() << ")";
  for (auto it = ListNames.cbegin(); it != ListNames.cend(); ++it)
    ADD_FAILURE() << "open windows list: " << it.key().toStdString() << ", "
                  << it.value().toStdString();
  const QString code = QLatin1String(GetParam().Code);
  QFile list(VareloTestData() + QStringLiteral("/knowncuttexts.txt"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << list.fileName().toStdString();
  const QSet<QString> known = KnownCutTexts(list.readAll());
  for (auto it = CutTexts.cbegin(); it != CutTexts.cend(); ++it)
    if (!known.contains(it.key()))
      ADD_FAILURE() << "text cut: " << it.key().toStdString() << " (" << it.value().toStdString()
                    << ")";
  for (const QString &entry : known)
    if (entry.endsWith(u'|' + code) && !CutTexts.contains(entry))
      ADD_FAILURE() << "shown whole now, remove from data/knowncuttexts.txt: "
                    << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowTexts,
    testing::Values(TLanguageRow{"English", "varelo-eng.itl", lgEnglish, "eng"},
                    TLanguageRow{"German", "varelo-ger.itl", lgGerman, "ger"},
                    TLanguageRow{"French", "varelo-fra.itl", lgFrench, "fra"},
                    TLanguageRow{"Spanish", "varelo-esp.itl", lgSpanish, "esp"}),
    RowName<TLanguageRow>);

}  // namespace
