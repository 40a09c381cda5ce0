// The shell's shared dialogs as the data-editing windows use them: the two-number input for a
// new size, the comment editor, and the save question asked before the data set is replaced.
#pragma once

#include <QPoint>
#include <QString>

// The save question of the load commands (the data set changed since it was saved: save it,
// go on, or stop): true to go on.
bool AskSaveBeforeReplacing();

// The two-number dialog set up for resizing the data matrix: false when cancelled or when the
// dialog is missing (reported).
bool AskMatrixSize(int &Columns, int &Rows);
// The comment editor on Html under its caption and help topic: false when cancelled.
bool EditCommentText(QString &Html);
