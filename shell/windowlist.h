// The program-wide list of open secondary windows with the captions they entered it with.
#pragma once

#include <QString>

class QObject;

inline constexpr int MaxWindowListEntries = 100;

// The 1-based position of Form: its existing entry (the caption is not replaced), or a new entry
// appended at the end. 0 when the list is full (the window is then not listed). A destroyed
// window leaves the list by itself.
int AddFormToWindowList(QObject *Form, const QString &Caption);
// Closes the gap left by Form; nothing happens when Form is not listed.
void RemoveFormFromWindowList(QObject *Form);

int WindowListCount();
// Window and caption at a 1-based position; nullptr and empty outside 1..count.
QObject *WindowListForm(int Position);
QString WindowListCaption(int Position);
