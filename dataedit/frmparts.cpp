// Shared pieces of the data-editing windows.
#include "dataedit/frmparts.h"

#include "shell/helptopics.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Owner becomes the Qt parent and deletes the button with itself. Placing it in a layout and
// connecting it are left to the caller.
QToolButton *NewToolButton(QWidget *Owner, const char *Name, const char *Text, const char *Hint) {
  auto *button = new QToolButton(Owner);
  button->setObjectName(QLatin1String(Name));
  button->setText(QString::fromUtf8(Text));
  button->setToolTip(QString::fromUtf8(Hint));
  return button;
}

QVBoxLayout *NewPageLayout(QWidget *Page, const char *Name) {
  Page->setObjectName(QLatin1String(Name));
  auto *layout = new QVBoxLayout(Page);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Edit and Select are set to the new buttons, unconnected. The panel is a child of Page but is not
// yet in its layout, so the caller has to add it.
QWidget *NewModePanel(QWidget *Page, const char *Name, const char *EditName, const char *SelectName,
                      QToolButton *&Edit, QToolButton *&Select) {
  auto *panel = new QWidget(Page);
  panel->setObjectName(QLatin1String(Name));
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  Edit = NewToolButton(panel, EditName, "BF_Edit", "BF_cell edit mode");
  Select = NewToolButton(panel, SelectName, "BF_Select", "BF_selection mode");
  row->addWidget(Edit);
  row->addWidget(Select);
  row->addStretch();
  return panel;
}

// OK and Help are overwritten with the new buttons, so a dialog must not use these members before
// this call.
void AddHelpAndOK(QDialog *Dialog, QBoxLayout *Layout, const char *OKHint, const QString &HelpTopic,
                  QToolButton *&OK, QToolButton *&Help) {
  auto *row = new QHBoxLayout;
  Help = NewToolButton(Dialog, "SBHelp", "?", "BF_Help");
  OK = NewToolButton(Dialog, "SBOK", "OK", OKHint);
  row->addWidget(Help);
  row->addStretch();
  row->addWidget(OK);
  Layout->addLayout(row);
  QObject::connect(OK, &QToolButton::clicked, Dialog, &QDialog::accept);
  // HelpTopic is captured by value, because the reference may be dead by the time the button is
  // clicked.
  QObject::connect(Help, &QToolButton::clicked, Dialog, [HelpTopic] { ShowHelpTopic(HelpTopic); });
}
