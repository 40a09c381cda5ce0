// The question asked before the data set is replaced, for every command that replaces it.
#pragma once

#include "foundation/readfailure.h"
#include "shell/datafilepin.h"
#include "shell/masterfile.h"

#include <QString>
#include <QStringList>

#include <memory>

// When the data changed since they were last loaded or saved: asks whether to save them first
// and saves them as a native data file under the name chosen in the save dialog. False when the
// command should stop (Cancel, a cancelled dialog or a failed save); true to go on.
bool AskSaveChangedData();

// The information box of a data set cut to the cell limit while it was read.
void ShowCellCapInfo();

// The message boxes of the data commands, on translated texts with their parameters.
QString Translated(const QString &Key, const QStringList &Params = {});
void InfoBox(const QString &Text);
void ErrorBox(const QString &Text);
// Yes and Cancel: true on Yes.
bool ConfirmBox(const QString &Text);

// The warning of a CSV load that went on: the lost texts or lines of another field count at
// their place in FileName, then each remark of Read on a line of its own.
QString CSVLoadWarning(const QString &FileName, const TReadFailure &Read);

// The Revert command and its tool button.
void EnableRevert(bool On);

// The matrix clipboard's master page takes the current data set as just loaded, after its
// checksums were recorded: Read's file, the file it was read from held open at its start, stands
// in for it with Reader, which reads it so again; without them the page gets a copy.
void KeepMasterPage(TReadFile Read = {}, TMasterFileReader Reader = {});
