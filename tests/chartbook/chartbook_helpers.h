// Runs scripts against a fresh chartbook window with the chart classes bound.
#pragma once

#include "tests/scripting/bindings_helpers.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "shell/windowregistry.h"

#include <QApplication>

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

  TFrmChart *Form = nullptr;
};
