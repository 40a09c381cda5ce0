// Small parts the import windows share.
#pragma once

#include <QString>

class QToolButton;
class QWidget;

// A text tool button under the given object name.
QToolButton *ImportTextButton(QWidget *Owner, const char *Name, const char *Text,
                              bool Enabled = true);
// A text file chosen in the open dialog of the main window ("LastAnyDir"); empty when cancelled.
QString ChooseTextFile();
