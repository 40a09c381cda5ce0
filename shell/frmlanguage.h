// TFrmLanguage, the language chooser: the language files of the home folder with the language
// each one declares; the caller reads Filename after OK.
#pragma once

#include "shell/frmsmalldialog.h"

class QToolButton;
class TReportListView;

class TFrmLanguage : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmLanguage(QWidget *parent = nullptr);

  // The chosen file; empty when nothing was chosen or the window was cancelled.
  QString Filename;
  QString HelpTopicId;

  // Fills the list from HomeDir (a missing home folder is reported and the list kept); the
  // caption becomes the translation of MsgCaption.
  void ScanDataFiles(const QString &MsgCaption);
  // Filename := column 1 of the first selected row (empty without one); closes with OK.
  void BButOKClick();
  void SBHelpClick();

  TReportListView *RLDataFiles = nullptr;
  QToolButton *SButOK = nullptr, *SBHelp = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void done(int r) override;

 private:
  void FitColumns();
};
