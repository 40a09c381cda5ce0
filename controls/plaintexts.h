// Texts on labels and in tool tips are shown as plain text: a name or a text from a file or a
// script may begin with a tag, and Qt would take it as HTML, whose <img> opens any local name (a
// pipe blocks the window, /dev/zero fills the memory).
#pragma once

class QCoreApplication;
class QString;

// From now on every label that has not chosen its format shows its text as plain text, and every
// tool tip that Qt would take as HTML (a widget's, an item's, a header section's or a tab's) is
// shown as the plain text it holds. A label meant to show HTML of the program's own sets
// Qt::RichText itself. Installing it twice changes nothing.
void ShowTextsPlain(QCoreApplication &App);

// The tool tip form of Text that shows it as it stands, tags and all.
QString PlainToolTip(const QString &Text);
