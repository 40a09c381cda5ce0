// The data-editing windows offscreen on a main window of their own: a temporary registry and
// home with the shipped language files, the windows registered and built as at program start,
// message boxes answered and recorded, screenshots written to the build's test output.
#pragma once

#include "../common/manualtimers.h"
#include "controls/msgdlgtables.h"
#include "controls/numio2.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QMdiSubWindow>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class QWidget;
class TFrmAuxmats;
class TFrmMatrix;
class TFrmVarelo;

class WindowWorld : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queued broadcasts arrive.
  static void Deliver();
  // The window (its desktop frame) as a PNG in the test output.
  static void Screenshot(QWidget *Form, const QString &Name);
  void LoadSample();

  TFrmMatrix *Matrix() const;
  // The window of Class, opened through the main window's command MenuItem.
  template <class Form>
  Form *Open(const char *MenuItem, const char *Class) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    Deliver();
    return qobject_cast<Form *>(GlobalForm(QLatin1String(Class)));
  }
  // The window's desktop frame resized.
  static void Size(QWidget *form, int w, int h) {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget())) frame->resize(w, h);
  }
  static TDataTable &Data() { return CurrentDataTable(); }
  // A click on the upper (Up) or the lower spin button of a numeric input.
  static void ClickSpinButton(TNumIO2 *Input, bool Up) {
    const int x =
        Input->LeftSpace() + Input->TextBoxWidth() + Input->ButSpace() + Input->ButWidth() / 2;
    QTest::mouseClick(Input, Qt::LeftButton, {}, QPoint(x, Up ? 3 : Input->ButHeight() / 2 + 2));
  }
  TFrmAuxmats *Clipboard() const;

  QTemporaryDir FRoot;
  TManualTimers FClock;
  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;  // texts of the message boxes
  TMsgDlgBtn Answer = mbYes;
};

inline const QString SampleFile = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));
