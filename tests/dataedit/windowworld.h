// The data-editing windows offscreen on a main window of their own: a temporary registry and
// home with the shipped language files, the windows registered and built as at program start,
// message boxes answered and recorded, screenshots written to the build's test output.
#pragma once

#include "../common/manualtimers.h"
#include "controls/msgdlgtables.h"
#include "shell/frmvarelo.h"

#include <QStringList>
#include <QTemporaryDir>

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
  TFrmAuxmats *Clipboard() const;

  QTemporaryDir FRoot;
  TManualTimers FClock;
  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;  // texts of the message boxes
  TMsgDlgBtn Answer = mbYes;
};

inline const QString SampleFile = QStringLiteral(VARELO_SOURCE_DIR "/resources/samples/wine.asc");
