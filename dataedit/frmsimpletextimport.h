// TFrmSimpleTextImport, the simple text import window: a separated text table from a file or
// the clipboard, single lines left out, the separator and the headings chosen, a preview table,
// and the preview copied into the data matrix as a new data set.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TNTabEd;

class TFrmSimpleTextImport : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmSimpleTextImport(QWidget *parent = nullptr);

  QString DFileName;
  int LineCnt = 0;
  QToolButton *SButLoadDataFile = nullptr, *SButLoadFromClipBd = nullptr;
  QToolButton *SButCopyToDContainer = nullptr, *SBHelp = nullptr;
  QComboBox *CBoxCSVSep = nullptr;
  std::array<QRadioButton *, 4> RGHeaders{};
  QLabel *LblDataFName = nullptr;
  QTabWidget *PageControl = nullptr;
  QWidget *TSDataFile = nullptr, *TSPreview = nullptr;
  QTableWidget *RLDataFile = nullptr;
  TNTabEd *NTData = nullptr;

  // The file chosen in the open dialog ("LastAnyDir"), listed and previewed.
  void SButLoadDataFileClick();
  void LoadDataFile(const QString &FName);
  void SButLoadFromClipBdClick();
  // The preview read again from DFileName without the ignored lines.
  void RebuildPreview();
  void SButCopyToDContainerClick();
  // Line Line (from 1) ignored or not.
  void SetIgnored(int Line, bool Ignored);

 private:
  void FillList(const QStringList &Lines, bool Abbreviated, bool NoteInData);
  int Headings() const;
  void PageChanged();
};
