// The engine's standard classes: TObject, TStrings/TStringList and TStream/TFileStream/
// TMemoryStream, and how a host reaches the data of their objects.
#pragma once

#include <QStringList>

class TPSExec;
class QIODevice;

// The lines of a script's TStrings/TStringList object; nullptr when obj is none (or freed).
QStringList *PsStringListOf(TPSExec &exec, void *obj);
// Whether a script's string list compares case-sensitively; false when obj is none.
bool PsStringListCaseSensitive(TPSExec &exec, void *obj);
// The device of a script's stream object; nullptr when obj is none (or freed).
QIODevice *PsStreamOf(TPSExec &exec, void *obj);
