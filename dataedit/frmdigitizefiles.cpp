// The curve digitizer's images, ".dig" files, transfer into the data matrix and report.
#include "controls/messagedialog.h"
#include "dataedit/digifile.h"
#include "dataedit/digiimage.h"
#include "dataedit/digitransfer.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmdigiimageview.h"
#include "dataedit/frmdigitize.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/codepage1252.h"
#include "foundation/filesys.h"
#include "foundation/readfailure.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdatalist.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// The data-file browser on the work directory; the chosen name, empty when cancelled.
QString AskDigiFile(const QString &Extensions, const char *CaptionKey, int Mode,
                    const QString &Preset = {}) {
  TFrmDataList *browser = FrmDataList();
  // A missing browser gives the same empty name as a cancelled dialog, so LoadImageClick and
  // LoadDigDataClick have one case to test for.
  if (!browser) return {};
  browser->HelpTopicId = QStringLiteral("digitize_curve");
  browser->ScanDataFiles(Extensions, WorkDir, QLatin1String(CaptionKey));
  browser->SetUIMode(Mode);
  if (!Preset.isEmpty()) browser->EdFName->setText(Preset);
  if (browser->exec() != QDialog::Accepted) return {};
  // Trimming makes a name of blanks empty, and the callers treat that like cancelling.
  return browser->Filename.trimmed();
}

void ShowError(const QString &Text) {
  MsgDialog(Text, mtError, {mbOK}, 0);
}

// The file name stands in quotes between two translated texts: the one for MSG_file, then the one
// for Key. With the name "a.dig" and the key MSG_stored this gives the word for a file, "a.dig" in
// quotes, and the stored message.
QString FileText(const QString &Key, const QString &Name) {
  return SignalTr(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + Name +
         QStringLiteral("\" ") + SignalTr(Key);
}

}  // namespace

QString TFrmDigitize::ImageCaption(const QString &Name) const {
  return SignalTr(QStringLiteral("Digitisation of Measurement Curves")) + QStringLiteral(" - ") +
         Name;
}

// Takes over a new image and drops all data tied to the old one, since points and calibration
// marks are bitmap positions and mean nothing on another picture. ImgFName is not touched here, so
// the caller must have set or cleared it beforehand.
void TFrmDigitize::SetImage(const QImage &Image, const QString &CaptionName) {
  ImgScan->SetBitmap(Image);
  EnableImageTools(true);
  setWindowTitle(ImageCaption(CaptionName));
  ClearPoints();
  Calib.Reset();
  FillCalTable();
  SButCalibrate->setEnabled(true);
  SButProtocol->setEnabled(true);
  DrawImgData();
}

void TFrmDigitize::LoadImageClick() {
  const QString name = AskDigiFile(QStringLiteral("jpg;bmp;png"), "MSG_OPENJPG_DIGI", 1);
  if (!name.isEmpty()) LoadImageFile(FileNameInWorkDir(name));
}

bool TFrmDigitize::LoadImageFile(const QString &FName) {
  QImage image;
  QString error;
  // The image is decoded into a local first. A file that cannot be read therefore leaves the
  // current image, its points and its calibration as they were.
  if (!LoadDigiImage(FName, image, error)) {
    ShowError(FileText(QStringLiteral("MSG_IMAGE_UNREADABLE"), FName) + QStringLiteral(" ") +
              error);
    return false;
  }
  ImgFName = FName;
  SetImage(image, ShortenPath(ImgFName, 60));
  return true;
}

void TFrmDigitize::PasteImageClick() {
  if (MsgDialog(SignalTr(QStringLiteral("MSG_PASTEFROMCLIPBOARD")), mtConfirmation,
                {mbYes, mbCancel}, 0) != mrYes)
    return;
  // An empty ImgFName marks an image without a file of its own; StoreDigFile tests for this and
  // then writes the bitmap out itself.
  ImgFName.clear();
  QImage image = QApplication::clipboard()->image();
  if (image.isNull()) {
    ShowError(SignalTr(QStringLiteral("MSG_NOIMAGE_CLIPBOARD")));
    image = ImgScan->Bitmap();
  }
  SetImage(image.convertToFormat(QImage::Format_ARGB32), SignalTr(QStringLiteral("unnamed image")));
}

// Works in two stages: the document and its image are read into locals, and the window's state is
// replaced only after both have succeeded. Keep every early return above the ClearPoints call, or
// a failed load would lose the user's current points.
bool TFrmDigitize::LoadDigFile(const QString &FName) {
  TDigiDocument doc;
  TReadFailure failure;
  const TDigiFileResult result = ReadDigiFile(FName, doc, failure);
  if (result == dfNoSignature) {
    ShowError(SignalTr(QStringLiteral("MSG_ERRDIGITIZER")));
    return false;
  }
  if (result != dfOK) {
    ShowError(SignalTr(QStringLiteral("MSG_ERRDIGITIZER_READ")) + QStringLiteral("\n") +
              ReadFailureText(FName, failure));
    return false;
  }
  QImage image;
  QString error;
  // Second place to look for the image: its bare file name in the folder of the ".dig" file. For
  // "/data/x.dig" naming "/old/plot.png" this is "/data/plot.png", which helps when both files
  // were moved together. It is tried only when the stored path fails.
  const QString beside =
      QFileInfo(FName).absolutePath() + u'/' + QFileInfo(doc.ImgFName).fileName();
  if (!LoadDigiImage(doc.ImgFName, image, error) && !LoadDigiImage(beside, image, error)) {
    ShowError(FileText(QStringLiteral("MSG_IMAGE_NOT_FOUND"), doc.ImgFName));
    return false;
  }
  ClearPoints();
  ImgScan->SetBitmap(image);
  ImgFName = doc.ImgFName;
  setWindowTitle(ImageCaption(ShortenPath(ImgFName, 60)));
  Calib.Reset();
  for (const TCalPoint &p : doc.CalPoints) Calib.AddPoint(p);
  // Both axes start linear. The loop over the boxes below turns a logarithmic axis on through
  // CBoxLogClick, so an unchecked box needs no call of its own.
  Calib.LogX = Calib.LogY = false;
  Points = doc.Points;
  FillCalTable();
  FillRawTable();
  EnableImageTools(true);
  for (QCheckBox *box : {CBoxLogX, CBoxLogY}) {
    box->setChecked(box == CBoxLogX ? doc.LogX : doc.LogY);
    // Setting a box from code emits no clicked signal, so the handler is called directly. It
    // checks the true values, which is why the calibration points must already be in place.
    if (box->isChecked()) CBoxLogClick(box);
  }
  // Runs once all points and both axis choices are set, so that the calibration is worked out from
  // the complete document.
  UpdateCalibration();
  SButCalibrate->setEnabled(true);
  SButProtocol->setEnabled(true);
  EnableDataCommands();
  DrawImgData();
  PCData->setTabVisible(0, true);
  PCData->setTabVisible(1, true);
  PCData->setTabVisible(2, false);
  return true;
}

void TFrmDigitize::LoadDigDataClick() {
  const QString name = AskDigiFile(QStringLiteral("dig"), "MSG_OPENSTORED_DIGI", 1);
  if (!name.isEmpty()) LoadDigFile(FileNameInWorkDir(name));
}

bool TFrmDigitize::StoreDigFile(const QString &FName) {
  const QFileInfo info(FileNameInWorkDir(FName));
  // Only the last extension is replaced: "scan.v2.txt" becomes "scan.v2.dig", and a name that
  // already ends in ".dig" keeps its form.
  const QString target = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".dig");
  if (QFileInfo::exists(target) && MsgDialog(FileText(QStringLiteral("MSG_exists_replace"), target),
                                             mtWarning, {mbYes, mbNo}, 0) != mrYes)
    return false;
  QString error;
  QString image = ImgFName;
  // An image without a file is saved beside the target, "curve.bmp" for "curve.dig", because the
  // document stores only an image name and no pixels. This happens before the document is written,
  // so a failed image save leaves no ".dig" file pointing to nothing.
  if (image.isEmpty()) {
    image = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".bmp");
    if (!SaveDigiImageBmp(image, ImgScan->Bitmap(), error)) {
      ShowError(SignalTr(QStringLiteral("MSG_fileaccess_error")) + u' ' + error);
      return false;
    }
    // Remembering the name makes the next store refer to this bitmap instead of writing another
    // one.
    ImgFName = image;
  }
  TDigiDocument doc;
  doc.ImgFName = ImgFName;
  doc.LogX = Calib.LogX;
  doc.LogY = Calib.LogY;
  // Copies just the rows in use: with 5 rows and NCalPoints at 3, the first three. The smaller of
  // both counts keeps the end of the range inside Rows.
  doc.CalPoints.assign(
      Calib.Rows.begin(),
      Calib.Rows.begin() + std::min<size_t>(Calib.Rows.size(), size_t(Calib.NCalPoints)));
  doc.Points = Points;
  if (!WriteDigiFile(target, doc, error)) {
    ShowError(SignalTr(QStringLiteral("MSG_fileaccess_error")) + u' ' + error);
    return false;
  }
  MsgDialog(FileText(QStringLiteral("MSG_stored"), target) + u'.', mtInformation, {mbOK}, 0);
  return true;
}

void TFrmDigitize::StoreDataClick() {
  const QString preset = QFileInfo(ImgFName).completeBaseName() + QStringLiteral(".dig");
  TFrmDataList *browser = FrmDataList();
  if (!browser) return;
  browser->HelpTopicId = QStringLiteral("digitize_curve");
  browser->ScanDataFiles(QStringLiteral("dig"), WorkDir, QStringLiteral("MSG_STORE_DIGI"));
  browser->SetUIMode(5);
  browser->EdFName->setText(preset);
  if (browser->exec() != QDialog::Accepted) return;
  // An accepted but blank name gets a warning, while cancelling stays silent. AskDigiFile returns
  // empty for both and could not tell them apart.
  if (browser->Filename.trimmed().isEmpty()) {
    MsgDialog(SignalTr(QStringLiteral("MSG_filesave_noname")), mtWarning, {mbOK}, 0);
    return;
  }
  StoreDigFile(browser->Filename.trimmed());
}

void TFrmDigitize::TransferClick() {
  if (Points.NumPoints() < 1 || RefusedWhileBusy()) return;
  TDataTable &data = CurrentDataTable();
  {
    // The guard lives only in this block, so it is gone again before the comment is copied and the
    // other forms are told of the change.
    const TPausedDataGrid paused;
    data.SetComment(DigiTransferComment(ImgFName, Calib));
    TransferDigiSegments(Points, Calib, data);
  }
  // The global comment is read back from the table, so it must follow the transfer; the matrix
  // memo below shows this same text.
  CurrentDataComment = data.Comment();
  if (auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm(QStringLiteral("TFrmMatrix"))))
    matrix->HtmlMemo->setHtml(DecodeWin1252(EncodeWin1252(CurrentDataComment)));
  // Sent after the table is complete, because receivers may read the new values, classes and
  // headings at once.
  BroadcastToForms(this, bcValues | bcClasses | bcHeadings, 0);
  PCAValid = false;
  if (FrmVarelo) FrmVarelo->ShowFileInCaption(CurrentDataFile);
}

void TFrmDigitize::ShowProtocolClick() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("digitize_curve"));
  // The lines are built from the current points and calibration at the moment of the click. The
  // lambda hands in the translation, so the report code gets its texts by key.
  report->Lines() << DigiReportLines(Points, Calib, ImgFName, QDateTime::currentDateTime(),
                                     [](const QString &key) { return SignalTr(key); });
  report->ShowTextOnly();
}
