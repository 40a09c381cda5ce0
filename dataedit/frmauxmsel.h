// TFrmAuxmSel, the chooser with which a producer picks the matrix clipboard slot it fills and
// the heading the slot gets.
#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;
class QToolButton;
class TNTabEd;

class TFrmAuxmSel : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAuxmSel(QWidget *parent = nullptr);

  QLineEdit *EdName = nullptr;
  std::array<QRadioButton *, 8> RBAuxM{};
  QToolButton *SBOK = nullptr, *SBHelp = nullptr;
  // The grid of the chosen slot; read after OK.
  TNTabEd *SelectedAuxMat = nullptr;
  Q_PROPERTY(QObject *SelectedAuxMat READ SelectedAuxMatObject)
  QObject *SelectedAuxMatObject() const;

  // The radio buttons named after the slots, the first free one of A..G (else H) chosen.
  void FormShow();
  void BButOKClick();

 protected:
  void showEvent(QShowEvent *event) override;
};
