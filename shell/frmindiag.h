// TFrmInDiag: the input dialog a script assembles at run time from up to 20 labelled controls.
// It frees itself when closed; the next request builds a new one.
#pragma once

#include "shell/frmsmalldialog.h"

#include <array>
#include <vector>

class QLabel;

inline constexpr int MaxInDiagComponents = 20;

class TFrmInDiag : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmInDiag(QWidget *parent = nullptr);

  // Components in use (at most 20); index 1..20 of the tables below, index 0 unused.
  int NumCompos = 0;
  std::array<int, MaxInDiagComponents + 1> CompType{};
  std::vector<double> CompAuxPars;
  // Owned by the dialog (its children); freed with it.
  std::array<QWidget *, MaxInDiagComponents + 1> CompArray{};
  std::array<QLabel *, MaxInDiagComponents + 1> LblArray{};

  // The builder's edit controls take the dialog's keys: Enter accepts, Escape cancels.
  void InstallKeyHandler(QWidget *Edit);
  // The area the builder places its controls in.
  QWidget *ComponentArea() const { return FArea; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *FArea = nullptr;
};
