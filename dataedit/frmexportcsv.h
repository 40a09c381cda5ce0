// TFrmExportCsv, the options the CSV save of the File menu asks for: the field and decimal
// separators, the significant digits and the encoding of the file. Created when first needed and
// kept; the caller puts the remembered choice in and takes the new one out.
#pragma once

#include "dataedit/frmimportcsv.h"

class QSpinBox;

class TFrmExportCsv : public TCSVOptionsDialog {
  Q_OBJECT
  // A TCSVDelimiters code from blank (1) to tab (5).
  Q_PROPERTY(int Separator READ Separator WRITE SetSeparator)
  // "." or ",".
  Q_PROPERTY(QString DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
  Q_PROPERTY(int Digits READ Digits WRITE SetDigits)
  // 0 Windows-1252, 1 UTF-8.
  Q_PROPERTY(int Encoding READ Encoding WRITE SetEncoding)

 public:
  explicit TFrmExportCsv(QWidget *parent = nullptr);

  QComboBox *CBoxCSVSep = nullptr, *CBoxDecSep = nullptr, *CBoxEncoding = nullptr;
  QSpinBox *SEDigits = nullptr;
  QToolButton *SButOK = nullptr, *SBHelp = nullptr;

  int Separator() const;
  void SetSeparator(int Code);
  QString DecimalSeparator() const;
  void SetDecimalSeparator(const QString &Decimal);
  int Digits() const;
  void SetDigits(int Value);
  int Encoding() const;
  void SetEncoding(int Value);
};
