// The one routine with which both text importers install their preview table as the new data
// set without a file.
#pragma once

class QObject;
class TDataTable;

// The data matrix becomes a copy of Preview: the data file "noname.idt" in the caption, model
// results invalid, checksums recorded, nothing to revert to, the comment emptied, the report
// started afresh, every window told that everything changed (same data set), the matrix window
// on its first page and the message "MSG_EXTRACTDATACOPIED".
void InstallPreviewAsDataSet(QObject *Sender, const TDataTable &Preview);
