// The program's file-type lists, "Text Files|*.txt|All Files|*.*", in the form the file
// dialogs show: "Text Files (*.txt)", "All Files (*.*)".
#pragma once

#include <QString>
#include <QStringList>

// One entry per name and mask pair; a mask of several patterns ("*.txt;*.csv") is shown with
// blanks between them, as the dialogs read it. A name without a mask is left out.
QStringList DialogNameFilters(const QString &Filter);

// The same entries joined into the one text QFileDialog's static functions take.
QString DialogFilterText(const QString &Filter);
