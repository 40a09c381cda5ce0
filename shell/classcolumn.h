// The class column of the data set, as the class editor shows it: the main window fills a new
// editor with it, and the editor reloads it after a data change.
#pragma once

class TDataTable;

// The class table of the data set: classes, row names, mark A where the data row is marked.
void LoadClassColumn(TDataTable &Classes, const TDataTable &Data);
