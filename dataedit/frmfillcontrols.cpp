// The shared controls of the data-filling windows.
#include "dataedit/frmfillcontrols.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QHBoxLayout>
#include <QToolButton>

// Builds the controls the data-filling windows have in common. Each control gets its owner as Qt
// parent, which deletes it, and an object name; the caller places it in a layout. CheckList and
// CheckedRows belong together and must be given the same check column.
QToolButton *FillButton(QWidget *Owner, const char *Name, const QString &Text, const char *Hint) {
  auto *b = new QToolButton(Owner);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  // Hint must not be null: its first character is read, and an empty text means no tool tip.
  if (*Hint) b->setToolTip(QLatin1String(Hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

TNumIO2 *FillNumInput(QWidget *Owner, const char *Name, const char *Caption, TInFormat Format,
                      double Low, double High, double Value, int Decimals) {
  auto *n = new TNumIO2(Owner);
  n->setObjectName(QLatin1String(Name));
  n->SetInputFormat(Format);
  n->SetLeftText(QLatin1String(Caption));
  // Without a caption no space is kept for it, and the minimum width falls from 170 to 80, just
  // the 90 reserved here.
  n->SetLeftSpace(*Caption ? 90 : 0);
  n->SetRangeLow(Low);
  n->SetRangeHigh(High);
  if (Format == itFloat) n->SetFixPointDecPlaces(Decimals);
  n->SetValue(Value);
  n->setMinimumSize(*Caption ? 170 : 80, 24);
  return n;
}

QLayout *HelpAndMDIButtons(QWidget *Form, const QString &Topic) {
  auto *h = new QHBoxLayout;
  QToolButton *help = FillButton(Form, "SBHelp", QStringLiteral("?"), "BF_Help");
  // Topic is captured by value, since the click comes long after this call has returned.
  QObject::connect(help, &QToolButton::clicked, Form, [Topic] { ShowHelpTopic(Topic); });
  h->addStretch();
  h->addWidget(help);
  h->addWidget(NewMDIToggle(Form));
  return h;
}

TReportListView *CheckList(QWidget *Owner, const char *Name, int CheckCol) {
  auto *list = new TReportListView(Owner);
  list->setObjectName(QLatin1String(Name));
  list->SetSortEnabled(false);
  list->SetRowSelectMode(0);
  list->SetColCheckMode(CheckCol, cmBox);
  list->setMinimumSize(300, 200);
  return list;
}

std::vector<int> CheckedRows(const TReportListView *List, int CheckCol) {
  std::vector<int> rows;
  // A checked row that is disabled is left out.
  for (int r = 1; r <= List->NrOfRows(); ++r)
    if (List->ElemChecked(CheckCol, r) && List->RowEnabled(r)) rows.push_back(r);
  return rows;
}

QString FillTr(const QString &Key) {
  // Without a translator the key itself is the text.
  return Translator ? Translator->Translate(Key) : Key;
}
