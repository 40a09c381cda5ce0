// The extraction of values from a text by a command program of the text extractor, for scripts.
#pragma once

#include <QString>
#include <QStringList>

class TAssocArray;

// Runs the extractor over InString with the Commands (one command a line) and copies what it
// emitted into Output: 0. When the extractor rejects the commands or stops early: -1, Output
// empty.
int StringExtractor(const QString &InString, const QStringList &Commands, TAssocArray &Output);
