// TFrmImportCsv, the options the CSV import of the File menu asks for: the field and decimal
// separators and which headings the file holds. Created at start and kept; the heading flags
// keep their values.
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QRadioButton;
class QToolButton;

// The six separator items of the CSV reader's codes (TCSVDelimiters) and the four heading items,
// shared with the simple text import.
void FillSeparatorBox(QComboBox *Box);
// The decimal separators "." (item 0) and "," (item 1); texts other than "," select item 0.
void FillDecimalBox(QComboBox *Box);
QString DecimalOfItem(const QComboBox *Box);
void SelectDecimal(QComboBox *Box, const QString &Decimal);
// A label and the box beside it, in one row of Layout.
void AddLabelledRow(QFormLayout *Layout, QWidget *Owner, const char *Caption, QWidget *Field);
QWidget *NewHeadingsGroup(QWidget *Owner, const QString &Title,
                          std::array<QRadioButton *, 4> &Items);
// Item 0 none, 1 column headings only, 2 row headings only, 3 both.
inline bool HeadingItemHasColumns(int Item) {
  return Item == 1 || Item == 3;
}
inline bool HeadingItemHasRows(int Item) {
  return Item == 2 || Item == 3;
}

// The frame of the CSV option dialogs: Return presses OK, Escape closes them under the program's
// usual conditions.
class TCSVOptionsDialog : public QDialog {
 public:
  using QDialog::QDialog;
  QToolButton *SButOK = nullptr, *SBHelp = nullptr;

 protected:
  // The row of the OK button (it accepts) and the help button of HelpTopic.
  QLayout *NewButtonRow(const char *OKText, const char *HelpTopic);
  void keyPressEvent(QKeyEvent *event) override;
};

class TFrmImportCsv : public TCSVOptionsDialog {
  Q_OBJECT
  Q_PROPERTY(int Separator READ Separator WRITE SetSeparator)
  // "." or ",".
  Q_PROPERTY(QString DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
  // Set, they select the heading item that holds both.
  Q_PROPERTY(bool IncludeColHeaders READ ColHeaders WRITE SetColHeaders)
  Q_PROPERTY(bool IncludeRowHeaders READ RowHeaders WRITE SetRowHeaders)

 public:
  explicit TFrmImportCsv(QWidget *parent = nullptr);

  QLabel *LblFName = nullptr;
  QComboBox *CBoxCSVSep = nullptr, *CBoxDecSep = nullptr;
  std::array<QRadioButton *, 4> RGHeaders{};
  bool IncludeColHeaders = true, IncludeRowHeaders = true;

  int Separator() const;
  void SetSeparator(int Code);
  QString DecimalSeparator() const;
  void SetDecimalSeparator(const QString &Decimal);
  bool ColHeaders() const { return IncludeColHeaders; }
  void SetColHeaders(bool On);
  bool RowHeaders() const { return IncludeRowHeaders; }
  void SetRowHeaders(bool On);
  void RGHeadersClick(int Item);

 private:
  void SelectHeadingItem();
};
