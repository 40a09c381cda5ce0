// TFrmCopyColToHd, "Copy Column to Row Headings": the values (or nominal identifiers) of one
// column, formatted and framed, become the row names; one undo back to the names of the moment
// the dialog was shown.
#pragma once

#include "dataedit/columntoheadings.h"
#include "shell/frmsmalldialog.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TNumIO2;

class TFrmCopyColToHd : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmCopyColToHd(QWidget *parent = nullptr);

  TNumIO2 *NIOCol = nullptr, *NIOFwid = nullptr, *NIODecPl = nullptr;
  QToolButton *SButSelCol = nullptr, *SButExecute = nullptr, *SButOops = nullptr;
  QLineEdit *EdColName = nullptr, *EdLeadingStr = nullptr, *EdTrailingStr = nullptr;
  QCheckBox *OOButLeadingZeros = nullptr, *OOButOrdId = nullptr;
  QStringList HdBak;

  TRowHeadingFormat Format() const;
  void NIOColChange();
  void OOButOrdIdClick();
  void SButSelColClick();
  void SButExecuteClick();
  void SButOopsClick();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  int Column() const;
};
