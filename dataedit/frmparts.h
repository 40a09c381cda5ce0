// Pieces the data-editing windows build alike: tool buttons, pages, the mode panels of the
// matrix window's pages, and the Help and OK row of the choosers.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QToolButton;
class QVBoxLayout;
class QWidget;

QToolButton *NewToolButton(QWidget *Owner, const char *Name, const char *Text, const char *Hint);
// Page gets the object name and a vertical layout without margins, which is returned.
QVBoxLayout *NewPageLayout(QWidget *Page, const char *Name);
// The panel of a page's cell edit and selection mode buttons.
QWidget *NewModePanel(QWidget *Page, const char *Name, const char *EditName, const char *SelectName,
                      QToolButton *&Edit, QToolButton *&Select);
// Help ("?", the help topic) at the left and OK (accepting the dialog) at the right.
void AddHelpAndOK(QDialog *Dialog, QBoxLayout *Layout, const char *OKHint, const QString &HelpTopic,
                  QToolButton *&OK, QToolButton *&Help);
