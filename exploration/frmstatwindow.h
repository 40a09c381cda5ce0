// TFrmStatWindow: what the ANOVA, contingency, classifier metrics, distribution calculator and
// multicollinearity windows share: the top panel with help button and MDI toggle, the common
// window frame, closing on a new data set, and small helpers for translations, error boxes,
// choosing a column and the HTML result views.
#pragma once

#include "controls/numiotext.h"
#include "exploration/resulttexts.h"
#include "shell/broadcast.h"

#include <QWidget>

class QHBoxLayout;
class QTextBrowser;
class QToolButton;
class QVBoxLayout;
class TNumIO2;
class TNumLab;

class TFrmStatWindow : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  // Becomes the registry's reference of ClassName; enters the window list as ListCaption.
  TFrmStatWindow(const QString &ClassName, const QString &ListCaption, const QString &HelpTopic,
                 QWidget *parent = nullptr);

  QToolButton *SBHelp = nullptr;
  QToolButton *OOButMDI = nullptr;

  // A second word of 1 (a new data set) closes the window; other changes go to DataChanged.
  void BroadcastReceived(int ChangeBits, int NewData) override;

  static QString Tr(const QString &Key, const QStringList &Params = {});
  static TTextTr Translation();

 protected:
  virtual void DataChanged(int ChangeBits) { Q_UNUSED(ChangeBits); }
  // The panel above the window's content: controls added here stand left of help and toggle.
  QHBoxLayout *TopPanel() const { return FTop; }
  QVBoxLayout *Body() const { return FBody; }

  static void ShowError(const QString &Key, const QStringList &Params = {});
  // The variable dialog for one column of the current data set, Current preselected; 0 when
  // cancelled.
  static int ChooseColumn(const QString &CaptionKey, int Current);
  // A read-only HTML view with the windows' style sheet on the background colour Background.
  QTextBrowser *NewResultView(const char *Name, const QString &Background);

 private:
  QHBoxLayout *FTop = nullptr;
  QVBoxLayout *FBody = nullptr;
};

// Control builders of these windows.
TNumIO2 *NewNumIO2(QWidget *Parent, const char *Name, int Format, double Low, double High,
                   double Value, int Decimals = 2);
// A number field of Format, Low to High, two places, with up-down buttons stepping by Step.
TNumIO2 *NewStepNumIO2(QWidget *Parent, const char *Name, TInFormat Format, double Low,
                       double High, double Step);
TNumLab *NewNumLab(QWidget *Parent, const char *Name, const QString &LeftText, int Decimals);
// Value on Label with Decimals decimals where they show four significant digits (or it is 0),
// else in the label's exponent form with four.
void ShowResult(TNumLab *Label, double Value, int Decimals);
QToolButton *NewToolButton(QWidget *Parent, const char *Name, const QString &Text,
                           const QString &Hint);

// Attaches Form to the main window's desktop, centred in it, while the main window exists.
void PlaceStatWindow(QWidget *Form);
// A new window of the class, placed so.
template <class TForm>
QObject *NewStatWindow() {
  auto *form = new TForm;
  PlaceStatWindow(form);
  return form;
}
