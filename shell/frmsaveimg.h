// TFrmSaveImg: the modal dialog that collects folder, name, running number, format, caption,
// options, background colour and resolution of an image to save. It writes no image: the
// caller builds the file name (FullFileName) and calls the image export.
#pragma once

#include "foundation/basetypes.h"
#include "shell/frmsmalldialog.h"
#include "shell/imgsaveparams.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TColSel;
class TNumIO;

class TFrmSaveImg : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmSaveImg(QWidget *parent = nullptr);

  // Loads the stored settings (a non-empty Caption replaces the stored caption), shows the
  // dialog and stores the settings again however it ends; true after "Save".
  bool Execute(const QString &Caption);

  // Folder + name + running number + extension (a folder without "/" gets one).
  QString FullFileName() const;
  bool BlackWhite() const;
  bool IncludeCrossHairs() const;
  bool AdjustBackground() const;
  QString CaptionText() const;
  TColor BackgroundColor() const;
  double Resolution() const;

  QLineEdit *EdFilePath = nullptr;
  QLineEdit *EdFileName = nullptr;
  QCheckBox *CBoxAutoIncFname = nullptr;
  QLineEdit *NIOAutoInc = nullptr;
  QComboBox *CBoxFext = nullptr;
  QLabel *LblCaption = nullptr;
  QLineEdit *EdCaption = nullptr;
  QCheckBox *CBoxBlackWhite = nullptr;
  QCheckBox *CBoxInclCrossH = nullptr;
  QCheckBox *CBoxAdjustBGColor = nullptr;
  TColSel *CSelBg = nullptr;
  TNumIO *NIOResolution = nullptr;

  // "BF_Save": asks before an existing file is replaced, then accepts.
  void BButSaveClick();
  void BButFolderClick();
  // The folder dialog (start folder, chosen folder): false when cancelled. Tests replace it.
  std::function<bool(const QString &Start, QString &Chosen)> OnChooseFolder;
  // Shown modally by Execute; tests replace it to drive the dialog.
  std::function<int(TFrmSaveImg &Dialog)> OnShowModal;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void LoadParams(const TImgSaveParams &p);
  TImgSaveParams CurrentParams() const;
  void AutoIncClicked();
  void UpdateColorEnabling();
};

// The dialog built at start; nullptr before.
TFrmSaveImg *FrmSaveImg();
// An error box with "MSG_IMGSAVETOFILE_PROBLEM" and the code for an export that did not succeed;
// nothing for 0.
void ReportImageExport(int Code);
