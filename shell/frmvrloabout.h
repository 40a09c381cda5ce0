// TFrmVrloAbout, the about box: the brand on a gradient, the build width, a memo of version and
// system information, and four links to the maker's pages and help desk.
#pragma once

#include "foundation/basetypes.h"
#include "shell/frmsmalldialog.h"

class QLabel;
class QPlainTextEdit;

class TFrmVrloAbout : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmVrloAbout(QWidget *parent = nullptr);

  // The gradient from top to bottom.
  void SetGradient(TColor Top, TColor Bottom);
  TColor GradientTop() const { return FTop; }
  TColor GradientBottom() const { return FBottom; }

  QLabel *LblBrand = nullptr, *Lbl3264Bit = nullptr;
  QLabel *LblWebURL = nullptr, *LblYoutube = nullptr, *LblHelpdesk = nullptr,
         *LblVrloBlog = nullptr;
  QPlainTextEdit *Memo1 = nullptr;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Yellow and bold while the pointer is over a link, white and normal otherwise.
  static void HighlightLink(QLabel *Link, bool On);

  TColor FTop = 0xFFFFFF, FBottom = 0x800000;
};
