// Shared controls of the x-y-z plot windows.
#include "exploration/frmxyzcontrols.h"

#include "controls/colsel.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "exploration/frmstatwindow.h"
#include "foundation/calcprogress.h"
#include "shell/currentdataset.h"
#include "shell/frmselvar.h"
#include "shell/frmsharedservices.h"
#include "shell/frmwindowframe.h"
#include "shell/frmworkerrun.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <chrono>
#include <mutex>

// Makes the input controls of the x-y-z plot windows and runs their gridding so that passes do not
// overlap. The factory functions return widgets owned by their parent, already set to a start
// value and, where they take a callback, reporting changes to it. RunGridding does one pass with
// progress and cancelling. TGriddingRuns repeats a pass when requests came in meanwhile, and puts
// off closing the window until the run has ended.
QString XyzTr(const QString &Key, const QStringList &Params) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

TNumIO2 *NewXyzInput(QWidget *Parent, const char *Name, const QString &Label, TInFormat Format,
                     double Low, double High, double Step, double Value,
                     const std::function<void()> &Changed) {
  TNumIO2 *n = NewStepNumIO2(Parent, Name, Format, Low, High, Step);
  n->SetLeftText(Label);
  n->SetLeftSpace(Label.isEmpty() ? 0 : 96);
  n->SetGaugeVisible(true);
  n->SetValue(Value);
  n->setFixedHeight(34);
  // Attached after SetValue, so that the start value does not call Changed.
  n->OnChange = [Changed](QObject *) { Changed(); };
  n->OnGaugeChange = [Changed](QObject *, Qt::KeyboardModifiers, double) { Changed(); };
  return n;
}

QCheckBox *NewXyzCheck(QWidget *Parent, const char *Name, const QString &Text, bool On) {
  auto *b = new QCheckBox(Text, Parent);
  b->setObjectName(QLatin1String(Name));
  b->setChecked(On);
  return b;
}

QGroupBox *NewXyzRadioGroup(QWidget *Parent, const char *Name, const QString &Title,
                            const std::vector<std::pair<const char *, const char *>> &Items,
                            std::vector<QRadioButton *> &Buttons) {
  auto *box = new QGroupBox(Title, Parent);
  box->setObjectName(QLatin1String(Name));
  auto *v = new QVBoxLayout(box);
  Buttons.clear();
  for (const auto &[name, text] : Items) {
    auto *b = new QRadioButton(QLatin1String(text), box);
    b->setObjectName(QLatin1String(name));
    v->addWidget(b);
    Buttons.push_back(b);
  }
  if (!Buttons.empty()) Buttons.front()->setChecked(true);
  return box;
}

TColSel *NewXyzColorSelector(QWidget *Parent, const char *Name, TColor Color,
                             const std::function<void()> &Changed) {
  auto *c = new TColSel(Parent);
  c->setObjectName(QLatin1String(Name));
  c->SetNumColors(20);
  c->SetSelColor(Color);
  if (Translator) TranslateColorNames(*c);
  c->OnColorNameChange = [](QObject *, QString &ColorName) { ColorName = XyzTr(ColorName); };
  // An empty function is allowed here and means that nobody listens.
  if (Changed) c->OnChange = [Changed](QObject *) { Changed(); };
  return c;
}

int ChooseXyzColumn(const QString &Caption, int Current) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false, XyzTr(Caption));
  dialog->PrepareSelectVars(Current);
  QApplication::restoreOverrideCursor();
  // Columns count from 1, so 0 can stand for a cancelled or empty choice.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return 0;
  return dialog->GetSelCol(1);
}

bool RunGridding(const std::function<bool(const std::function<bool(int Percent)> &)> &Work,
                 const std::function<bool()> &Stop) {
  bool done = false;
  RunWithProgress([&](const std::function<bool(int)> &Report) {
    // The workers' counts arrive out of order, and painting the meter is slow: a new highest
    // percentage is shown at most every 100 ms.
    std::mutex guard;
    // Starting at -1 lets a first report of 0 percent count as new.
    int shown = -1;
    auto due = std::chrono::steady_clock::now();
    done = Work([&](int percent) {
      bool show = false;
      {
        const std::lock_guard lock(guard);
        const auto now = std::chrono::steady_clock::now();
        // After 40 has been shown, a late 38 is dropped, and a 41 that comes within 100 ms is not
        // shown either.
        show = percent > shown && now >= due;
        if (show) {
          shown = percent;
          due = now + std::chrono::milliseconds(100);
        }
      }
      // Report is called outside the lock, so slow painting does not hold up other workers.
      // Without a report CalcAbort is read directly, so cancelling works between two paintings
      // too.
      const bool go = show ? Report(percent) : !CalcAbort.load();
      return go && !Stop();
    });
  });
  return done;
}

void TGriddingRuns::Run(const std::function<bool()> &Pass, const std::function<void()> &Finished) {
  if (FRunning) {
    // Any number of requests during a pass are folded into one repeat.
    FRerun = true;
    return;
  }
  FRunning = true;
  do {
    // Cleared before the pass, so that a request made during it is kept. A pass that returns false
    // ends the loop even if a repeat is wanted.
    FRerun = false;
    if (!Pass()) break;
  } while (FRerun && !FCloseAfterRun);
  if (Finished) Finished();
  FRunning = false;
  // Comes last because closing may destroy the window; no member is used after it.
  if (FCloseAfterRun) CloseFramedWindow(FWindow);
}

// True means that the run goes on and will close the window itself at its end; the caller must not
// close it now.
bool TGriddingRuns::PutOffClose() {
  if (FRunning) FCloseAfterRun = true;
  return FRunning;
}

void TGriddingRuns::Close() {
  if (!PutOffClose()) CloseFramedWindow(FWindow);
}
