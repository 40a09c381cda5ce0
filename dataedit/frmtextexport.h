// TFrmTextExport, the dialog in which the user picks the columns of a fixed-width text export
// and each column's field width and decimals.
#pragma once

#include "foundation/basetypes.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollBar;
class QToolButton;

class TFrmTextExport : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmTextExport(QWidget *parent = nullptr);

  // Field width and decimals per column, index column - 1.
  TIntArray FieldW, DecP;
  QListWidget *CBVars = nullptr;
  QScrollBar *SBarFWid = nullptr, *SBarDecP = nullptr;
  QLabel *NLabFWid = nullptr, *NLabDecP = nullptr;
  QToolButton *SButOK = nullptr, *SBHelp = nullptr;

  // One unticked line per column of the data matrix, every column with the scroll bars' width
  // and decimals.
  Q_INVOKABLE void PrepareColumns();
  // Writes the ticked columns of the data matrix; false after the message (which names Shown
  // when given) when the file cannot be written.
  Q_INVOKABLE bool ExportDataAsText(const QString &FName, const QString &Shown = QString());

  // A click at x (pixels in the list) on line Row with the left button (Left) or another one.
  void ClickLine(int Row, int X, bool Left);
  void SetAllChecks(int How);  // 0 none, 1 all, 2 invert

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void RewriteLine(int Row);
  void ScrollBarMoved(bool width);
};
