/*
 * Turns the program-wide progress and error hooks into visible output. The hooks are function
 * variables that get lambdas here, writing to the status label, the progress window's meter and a
 * message box, and they are emptied again when the progress window is destroyed.
 */
#include "shell/frmsharedservices.h"

#include "controls/colsel.h"
#include "controls/frmprogress.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/calcprogressdisplay.h"
#include "shell/textfilewriting.h"

#include <QLabel>
#include <QPointer>

TFrmProgress *InstallSharedServiceDisplays(QWidget *Owner, QLabel *StatusPanel) {
  auto *form = new TFrmProgress(Owner);
  QPointer<QLabel> panel(StatusPanel);
  OnShowCalcProgress = [form, panel](double Percent, const QString &Text) {
    if (panel) panel->setText(Text);
    form->Meter->SetValue(Percent);
    // Paints at once, so the meter moves even while a calculation keeps the event loop waiting.
    form->Meter->repaint();
  };
  OnShowCalcProgressWindow = [form](bool Visible) {
    if (!Visible) {
      form->hide();
      return;
    }
    form->AbortProcess = false;
    form->Meter->SetValue(0);
    form->show();
  };
  OnShowErrorBox = [](const QString &Text) { MsgDialog(Text, mtError, {mbOK}, 0); };
  // The lambdas hold form as a plain pointer, so they must not outlive it.
  QObject::connect(form, &QObject::destroyed, [] {
    OnShowCalcProgress = nullptr;
    OnShowCalcProgressWindow = nullptr;
    OnShowErrorBox = nullptr;
  });
  return form;
}

void TranslateColorNames(TColSel &Selector) {
  for (int i = 1; i <= Selector.NumColors(); ++i)
    Selector.SetArrayColorName(i, Translator->Translate(Selector.GetArrayColorName(i)));
}
