// Runs scripts against a fresh chartbook window with the chart classes bound.
#pragma once

#include "tests/scripting/bindings_helpers.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

class ChartbookTest : public BindingsTest {
 protected:
  ChartbookTest() {
    RegisterScriptingWindows();
    delete GlobalForm(QStringLiteral("TFrmChart"));
    Form = static_cast<TFrmChart *>(CreateRegisteredForm(QStringLiteral("TFrmChart")));
    Form->resize(800, 560);
  }
  ~ChartbookTest() override { delete Form; }

  TDEridi &Chart(int i) { return *Form->Page(i).DEridi; }
  TReportListView &Table(int i) { return *Form->Page(i).RLTable; }
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Answers the next modal dialog once it runs: Prepare sees it first, then it is accepted or
  // rejected.
  void AnswerModal(bool accept, std::function<void(QDialog &)> Prepare = {}) {
    Answered = false;
    auto *timer = new QTimer(Form);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, accept, Prepare] {
      auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dlg) return;
      timer->deleteLater();
      timer->stop();
      Answered = true;
      if (Prepare) Prepare(*dlg);
      accept ? dlg->accept() : dlg->reject();
    });
    timer->start(5);
  }

  TFrmChart *Form = nullptr;
  bool Answered = false;
};
