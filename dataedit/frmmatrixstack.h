// TFrmMatrixStack, the chooser of the table that replaces the data matrix: the master page of
// the matrix clipboard or one of its occupied slots.
#pragma once

#include <QDialog>

#include <array>

class QToolButton;
class TOnOffBut;

class TFrmMatrixStack : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmMatrixStack(QWidget *parent = nullptr);

  // OnOffBut0 (master) and OnOffButA .. OnOffButH.
  std::array<TOnOffBut *, 9> OnOffBut{};
  QToolButton *SBOK = nullptr, *SBHelp = nullptr;

  // 0 for the master, 1..8 for the first slot button that is on, -1 when none is.
  Q_INVOKABLE int GetSelectedMatix() const;
  // Texts and enabled states from the clipboard; the on/off states stay.
  void FormShow();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void OnOffButClick();
};
