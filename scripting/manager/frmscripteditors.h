// The script editors as the script manager and the script search reach them: the editor of a
// language, shown in its normal state and entered in the window list.
#pragma once

#include <QString>
#include <QStringList>

class TFrmScriptEdit;

// The editor window of Language (0 VrloPascal, 1 Python); nullptr when it does not exist.
TFrmScriptEdit *LanguageEditor(int Language);
// Restores the editor and makes it the active window with the focus in its active page, and
// enters it in the window list.
void ShowLanguageEditor(TFrmScriptEdit *Editor, int Language);
// Loads FileName into the editor (its tab, -1 no free tab, -2 the user kept a changed copy) and
// reports a full editor with "MSG_SCRIPTED_FULL".
int LoadIntoEditor(TFrmScriptEdit *Editor, const QString &FileName);
// The error box of a message key.
void ShowManagerError(const QString &Key, const QStringList &Params = {});
QString ManagerText(const QString &Key, const QStringList &Params = {});
