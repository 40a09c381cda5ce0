// The windows behind the shared services: the progress window and status panel that show
// ShowCalcProgress, the error box of OpenTextFileForWriting, and the translated colour names of
// colour selectors.
#pragma once

class QLabel;
class QWidget;
class TColSel;
class TFrmProgress;

// Shows the progress reports in StatusPanel and on a progress window owned by Owner, and the
// text-file errors in message boxes, until Owner is destroyed. Gives the progress window.
TFrmProgress *InstallSharedServiceDisplays(QWidget *Owner, QLabel *StatusPanel);

// Replaces the names of the colours 1..NumColors of the selector by their translations.
void TranslateColorNames(TColSel &Selector);
