// TFrmMatrix, the matrix window: a survey plot of the data matrix, its column headings and
// scales, its row names and classes, its comment, and the buttons that open the editor, resize,
// reset and reload the data matrix. It lives from start to end of the program.
#pragma once

#include "shell/broadcast.h"

#include <QStringList>
#include <QWidget>

class QTableView;
class QTableWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class TExtStringGrid;
class TMatView;
class TRowNamesModel;

class TFrmMatrix : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmMatrix(QWidget *parent = nullptr);
  ~TFrmMatrix() override;

  QToolButton *SBEdit = nullptr, *SbResize = nullptr, *SBToggleScal = nullptr, *SBHelp = nullptr;
  QToolButton *SButClear = nullptr, *SButStackLoad = nullptr, *SButCommentEdit = nullptr;
  QToolButton *SbutEditCols = nullptr, *SbutSelectCols = nullptr;
  QToolButton *SbutEditRows = nullptr, *SButSelRows = nullptr;
  QTabWidget *PCMat = nullptr;
  TMatView *MVData = nullptr;
  TExtStringGrid *ExtSGColumns = nullptr;
  QTableView *SGRowNames = nullptr;
  TRowNamesModel *RowNames = nullptr;
  // A THtmlView, which loads nothing the comment names but a picture of the program's folder.
  QTextBrowser *HtmlMemo = nullptr;
  QTableWidget *SGStatus = nullptr;
  QStringList ColPickList;
  int CurrentRow = 0;
  bool BlockNextBroadCast = false;

  // Refills every page from the data set; the survey plot is drawn again when asked.
  Q_INVOKABLE void RefreshIt(bool IncludeSurveyPlot);
  Q_INVOKABLE void BButResizeClick();
  // Resizes the data matrix as the resize dialog's OK does; false when refused.
  bool ResizeDataMatrix(int Columns, int Rows);
  Q_INVOKABLE void SButClearClick();
  Q_INVOKABLE void SButStackLoadClick();
  // Replaces the data set by the master page (0) or slot 1..8 of the matrix clipboard.
  void LoadFromClipboardSlot(int Slot);
  Q_INVOKABLE void SButCommentEditClick();
  // Stores an edited comment (trimmed, in "<p>" unless it begins with one).
  void StoreComment(const QString &Text);
  Q_INVOKABLE void SBEditClick();
  Q_INVOKABLE void SbutEditColsClick();
  Q_INVOKABLE void SbutEditRowsClick();
  void SbutSelectColsClick();
  void SButSelRowsClick();
  // Follows a link of the comment: an address or a file of the program folder; else refused.
  void FollowCommentLink(const QString &Href);
  void ShowCursorStatus(bool Details);

  void PopMenColCopyClick();
  void PopMenColPasteClick();
  void PopMenColsDeleteColsClick();
  void PopMenCopyRowNamesClick();
  void PopMenPasteRowNamesClick();
  void PopMenRowsDeleteRowsClick();
  // Opens the headings generator for column (true) or row headings.
  void OpenHeadingsGenerator(bool Columns);
  // The nominal identifiers' editor on column Col when it is nominal or ordinal.
  void OpenNominalEditor(int Col);

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void FormCreate();
  QWidget *BuildToolPanel();
  QWidget *BuildColumnsPage();
  QWidget *BuildRowsPage();
  QWidget *BuildCommentPage();
  void FillColumnsPage();
  void SetColumnsEditMode(bool Edit);
  void SetRowsEditMode(bool Edit);
  void ExtSGColumnsSetEditText(int Row, int Col);
  void StoreTypedColumnName(int Row);
  void PCMatChange();
  void ShowDataChange(int NewData);
  bool FFilling = false;
};
