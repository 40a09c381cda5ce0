// The main window of the program in the shell tests' temporary world, with the English texts,
// the data-editing and exploration windows registered, the start windows built and wine.asc as the current data;
// message boxes are answered with OK (Yes where there is no OK) and their texts collected.
#pragma once

#include "tests/shell/shellfixture.h"

#include <QStringList>

#include <memory>

class TFrmVarelo;

class MainWindowWorld : public ShellWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
};
