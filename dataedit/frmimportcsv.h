// TFrmImportCsv, the options the CSV import of the File menu asks for: the separator and which
// headings the file holds. Created at start and kept; the heading flags keep their values.
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;

// The six separator items of the CSV reader's codes (TCSVDelimiters) and the four heading items,
// shared with the simple text import.
void FillSeparatorBox(QComboBox *Box);
QWidget *NewHeadingsGroup(QWidget *Owner, const QString &Title,
                          std::array<QRadioButton *, 4> &Items);
// Item 0 none, 1 column headings only, 2 row headings only, 3 both.
inline bool HeadingItemHasColumns(int Item) {
  return Item == 1 || Item == 3;
}
inline bool HeadingItemHasRows(int Item) {
  return Item == 2 || Item == 3;
}

class TFrmImportCsv : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int Separator READ Separator WRITE SetSeparator)
  Q_PROPERTY(bool IncludeColHeaders MEMBER IncludeColHeaders)
  Q_PROPERTY(bool IncludeRowHeaders MEMBER IncludeRowHeaders)

 public:
  explicit TFrmImportCsv(QWidget *parent = nullptr);

  QLabel *LblFName = nullptr;
  QComboBox *CBoxCSVSep = nullptr;
  std::array<QRadioButton *, 4> RGHeaders{};
  QToolButton *SButOK = nullptr, *SBHelp = nullptr;
  bool IncludeColHeaders = true, IncludeRowHeaders = true;

  int Separator() const;
  void SetSeparator(int Code);
  void RGHeadersClick(int Item);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
};
