// Controls shared by the windows that generate, impute, dichotomize and extend data: buttons,
// numeric inputs, the check-box list of lines and the help / MDI button column.
#pragma once

#include "controls/numio2.h"

#include <QString>

#include <vector>

class QLayout;
class QToolButton;
class QWidget;
class TReportListView;

QToolButton *FillButton(QWidget *Owner, const char *Name, const QString &Text,
                        const char *Hint = "");
TNumIO2 *FillNumInput(QWidget *Owner, const char *Name, const char *Caption, TInFormat Format,
                      double Low, double High, double Value, int Decimals = 2);
// The help button (topic Topic) and the MDI toggle of Form, side by side.
QLayout *HelpAndMDIButtons(QWidget *Form, const QString &Topic);
// A list of lines with a check box in column CheckCol; check changes call OnChecked.
TReportListView *CheckList(QWidget *Owner, const char *Name, int CheckCol);
// The 1-based rows of the list whose check box in column CheckCol is set, in list order.
std::vector<int> CheckedRows(const TReportListView *List, int CheckCol);
// Translation of a plain text key of the windows.
QString FillTr(const QString &Key);
