/*
 * Collects the settings for one image export and remembers them from one call to the next. Execute
 * loads the stored settings into the controls, runs the dialog and stores what the controls then
 * hold. Afterwards the caller reads the choices through the getters, which ask the controls
 * directly and so still answer when the dialog is closed. With automatic numbering, the running
 * number goes up by one on loading and back by one on cancelling, so a cancelled dialog uses up no
 * number.
 */
#include "shell/frmsaveimg.h"

#include "controls/colsel.h"
#include "controls/frmseldir.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/translator.h"
#include "foundation/filesys.h"
#include "foundation/scanning.h"
#include "shell/commdata.h"
#include "shell/frmsharedservices.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Limits both what the field accepts and what a stored setting may bring in.
constexpr int MaxResolution = 2400;

bool ChooseFolderWithDialog(const QString &Start, QString &Chosen) {
  TFrmSelDir dialog;
  dialog.setWindowTitle(TranslatedCaption(QStringLiteral("BF_Directory")));
  dialog.IniDir = Start;
  // A function and not a fixed value, so the setting and the running calculation are looked at
  // when the question is asked.
  dialog.MayCloseOnEscape = [] { return CloseOnEscape && !CalculationRunning; };
  // On cancel Chosen is left untouched, so callers may use it only after true.
  if (dialog.exec() != QDialog::Accepted) return false;
  Chosen = dialog.FldTree->Directory();
  return true;
}

QCheckBox *NewCheckBox(QWidget *Owner, const char *Name, const char *Text) {
  auto *b = new QCheckBox(QLatin1String(Text), Owner);
  b->setObjectName(QLatin1String(Name));
  return b;
}

}  // namespace

TFrmSaveImg::TFrmSaveImg(QWidget *parent)
    : TSmallDialog(parent), OnChooseFolder(ChooseFolderWithDialog) {
  setObjectName(QStringLiteral("FrmSaveImg"));
  setWindowTitle(QStringLiteral("BF_Save Image on Disk"));
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QToolBar(this);
  layout->addWidget(bar);
  connect(AddToolButton(bar, "SButHelp", "BF_Help", "?"), &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("saveimagetodisk")); });
  connect(AddToolButton(bar, "BButSave", "BF_Save", "BF_Save"), &QToolButton::clicked, this,
          &TFrmSaveImg::BButSaveClick);
  auto *form = new QFormLayout;
  layout->addLayout(form);
  EdFilePath = new QLineEdit(this);
  EdFilePath->setObjectName(QStringLiteral("EdFilePath"));
  auto *folderButton = new QToolButton(this);
  folderButton->setObjectName(QStringLiteral("SButFolder"));
  folderButton->setText(QStringLiteral("..."));
  connect(folderButton, &QToolButton::clicked, this, &TFrmSaveImg::BButFolderClick);
  auto *folderRow = new QHBoxLayout;
  folderRow->addWidget(EdFilePath, 1);
  folderRow->addWidget(folderButton);
  form->addRow(QStringLiteral("BF_Directory"), folderRow);
  EdFileName = new QLineEdit(QStringLiteral("unnamed"), this);
  EdFileName->setObjectName(QStringLiteral("EdFileName"));
  form->addRow(QStringLiteral("BF_Filename"), EdFileName);
  CBoxAutoIncFname = NewCheckBox(this, "CBoxAutoIncFname", "BF_Autoincrement Filename");
  NIOAutoInc = new QLineEdit(this);
  NIOAutoInc->setObjectName(QStringLiteral("NIOAutoInc"));
  NIOAutoInc->setMaximumWidth(60);
  connect(CBoxAutoIncFname, &QCheckBox::clicked, this, &TFrmSaveImg::AutoIncClicked);
  auto *incRow = new QHBoxLayout;
  incRow->addWidget(CBoxAutoIncFname);
  incRow->addWidget(NIOAutoInc);
  incRow->addStretch(1);
  form->addRow(incRow);
  CBoxFext = new QComboBox(this);
  CBoxFext->setObjectName(QStringLiteral("CBoxFext"));
  CBoxFext->addItems(ImageFileExtensions());
  // In a combo box that cannot be edited this only selects an existing entry, so the list must be
  // filled first.
  CBoxFext->setCurrentText(DefaultImageExtension);
  form->addRow(QStringLiteral("BF_File Type"), CBoxFext);
  LblCaption = new QLabel(QStringLiteral("BF_Caption"), this);
  LblCaption->setObjectName(QStringLiteral("LblCaption"));
  EdCaption = new QLineEdit(this);
  EdCaption->setObjectName(QStringLiteral("EdCaption"));
  form->addRow(LblCaption, EdCaption);
  // The doubled ampersand is shown as one; a single one would be taken as a shortcut mark.
  CBoxBlackWhite = NewCheckBox(this, "CBoxBlackWhite", "BF_Black && White");
  CBoxInclCrossH = NewCheckBox(this, "CBoxInclCrossH", "BF_Include Crosshairs");
  CBoxAdjustBGColor = NewCheckBox(this, "CBoxAdjustBGColor", "BF_Adjust Background Color");
  for (QCheckBox *b : {CBoxBlackWhite, CBoxInclCrossH, CBoxAdjustBGColor}) form->addRow(b);
  connect(CBoxBlackWhite, &QCheckBox::clicked, this, &TFrmSaveImg::UpdateColorEnabling);
  connect(CBoxAdjustBGColor, &QCheckBox::clicked, this, &TFrmSaveImg::UpdateColorEnabling);
  CSelBg = new TColSel(this);
  CSelBg->setObjectName(QStringLiteral("CSelBg"));
  CSelBg->SetEnabled(false);
  form->addRow(QString(), CSelBg);
  NIOResolution = new TNumIO(this);
  NIOResolution->setObjectName(QStringLiteral("NIOResolution"));
  NIOResolution->SetInputFormat(itInt);
  NIOResolution->SetRangeHigh(MaxResolution);
  NIOResolution->SetRangeLow(1);
  NIOResolution->SetValue(DefaultImageResolution);
  form->addRow(QStringLiteral("BF_Resolution"), NIOResolution);
  // Stands after the last row, so that the captions set above are all there to be translated.
  Translate();
  TranslateColorNames(*CSelBg);
  CSelBg->Loaded();
}

// Empty stored name parts, caption and folder do not clear the controls: the dialog lives on
// between calls, and what the control held before stays.
void TFrmSaveImg::LoadParams(const TImgSaveParams &p) {
  EdFileName->setText(OfferedImageName(p, CurrentDataFile));
  if (!p.FileExt.isEmpty()) CBoxFext->setCurrentIndex(CBoxFext->findText(p.FileExt));
  if (!p.Caption.isEmpty()) EdCaption->setText(p.Caption);
  if (!p.Folder.isEmpty()) EdFilePath->setText(p.Folder);
  bool ok = false;
  const TColor bg = ParseStoredColor(p.BgColor, ok);
  if (ok) CSelBg->SetSelColor(bg);
  // setChecked does not emit clicked, so AutoIncClicked does not run here and the number is set by
  // the lines below.
  CBoxAutoIncFname->setChecked(StoredAutoIncrement(p.AutoIncFname));
  NIOAutoInc->setText(p.AutoIncVal);
  // The stored number is the last one used, so the next one is offered: after 7 comes 8.
  if (CBoxAutoIncFname->isChecked()) NIOAutoInc->setText(StepRunningNumber(p.AutoIncVal, 1));
  // An empty setting gives the default. Others are cut to a whole number and forced into the
  // range: 5000 becomes 2400, 0 becomes 1.
  NIOResolution->SetValue(p.Resolution.isEmpty()
                              ? DefaultImageResolution
                              : std::clamp(int(ParseFloat(p.Resolution)), 1, MaxResolution));
  // Called directly because the boxes' clicked signals come only from the user's clicks, not from
  // loading.
  UpdateColorEnabling();
}

TImgSaveParams TFrmSaveImg::CurrentParams() const {
  // The values fill the structure by position, so their order must match its fields. Most are
  // strings, and two exchanged ones would still compile.
  return {EdFileName->text(),
          CBoxFext->currentText(),
          EdCaption->text(),
          EdFilePath->text(),
          StoredColorText(CSelBg->SelColor()),
          CBoxAutoIncFname->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
          NIOAutoInc->text(),
          QString::number(int(Resolution())),
          CurrentDataFile};
}

bool TFrmSaveImg::Execute(const QString &Caption) {
  LoadParams(LoadImgSaveParams());
  // After loading, or the stored caption would overwrite the caller's.
  if (!Caption.isEmpty()) EdCaption->setText(Caption);
  const int result = OnShowModal ? OnShowModal(*this) : exec();
  const bool ok = result == QDialog::Accepted;
  // Takes back the step made by LoadParams. With 7 stored, 8 is offered; cancelling stores 7 and
  // the next call offers 8 again, while saving stores 8 and the next call offers 9.
  if (!ok && CBoxAutoIncFname->isChecked())
    NIOAutoInc->setText(StepRunningNumber(NIOAutoInc->text(), -1));
  StoreImgSaveParams(CurrentParams());
  return ok;
}

QString TFrmSaveImg::FullFileName() const {
  // The number comes from its field without a look at the check box. AutoIncClicked empties the
  // field when the box is unticked, which keeps the number out of the name.
  return AssembleImageFileName(EdFilePath->text(), EdFileName->text(), NIOAutoInc->text(),
                               CBoxFext->currentText());
}

bool TFrmSaveImg::BlackWhite() const {
  return CBoxBlackWhite->isChecked();
}
bool TFrmSaveImg::IncludeCrossHairs() const {
  return CBoxInclCrossH->isChecked();
}
bool TFrmSaveImg::AdjustBackground() const {
  return CBoxAdjustBGColor->isChecked();
}
QString TFrmSaveImg::CaptionText() const {
  return EdCaption->text();
}
TColor TFrmSaveImg::BackgroundColor() const {
  return CSelBg->SelColor();
}
double TFrmSaveImg::Resolution() const {
  const double dpi = NIOResolution->Value();
  // Values below 1 fall back to the default, so callers get a resolution they can divide by.
  return dpi >= 1 ? dpi : DefaultImageResolution;
}

void TFrmSaveImg::BButSaveClick() {
  const QString name = FullFileName();
  // The question comes only for an existing file. Any answer but yes leaves the dialog open with
  // its entries, so another name can be given.
  if (QFileInfo::exists(name) &&
      MsgDialog(Translator->Translate(QStringLiteral("MSG_FILE_OVERWRITE"), {name}), mtConfirmation,
                {mbYes, mbCancel}, 0) != mrYes)
    return;
  accept();
}

void TFrmSaveImg::BButFolderClick() {
  QString chosen;
  if (OnChooseFolder && OnChooseFolder(EdFilePath->text(), chosen)) EdFilePath->setText(chosen);
}

// Ticking the box fills in a first number only when the field is blank, so a number typed earlier
// is kept.
void TFrmSaveImg::AutoIncClicked() {
  if (CBoxAutoIncFname->isChecked() && NIOAutoInc->text().trimmed().isEmpty())
    NIOAutoInc->setText(QStringLiteral("001"));
  if (!CBoxAutoIncFname->isChecked()) NIOAutoInc->clear();
}

void TFrmSaveImg::UpdateColorEnabling() {
  // The background colour can be chosen only when it is to be adjusted and the image is not black
  // and white.
  CSelBg->SetEnabled(CBoxAdjustBGColor->isChecked() && !CBoxBlackWhite->isChecked());
}

void TFrmSaveImg::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  CSelBg->SetAllColorEditFlags();
}

TFrmSaveImg *FrmSaveImg() {
  return qobject_cast<TFrmSaveImg *>(GlobalForm(QStringLiteral("TFrmSaveImg")));
}

void ReportImageExport(int Code) {
  if (Code != 0)
    MsgDialog(
        Translator->Translate(QStringLiteral("MSG_IMGSAVETOFILE_PROBLEM"), {QString::number(Code)}),
        mtError, {mbOK}, 0);
}
