// Saving a chart of an exploration window as an image.
#include "exploration/frmchartexport.h"

#include "charts/deridicore.h"
#include "shell/frmsaveimg.h"
#include "shell/frmselbase.h"
#include "shell/imageexport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

bool SaveChartWithDialog(TDEridiCore &Chart, bool CrossHairOption) {
  TFrmSaveImg *dlg = SharedDialog<TFrmSaveImg>(QStringLiteral("TFrmSaveImg"));
  for (QWidget *w :
       std::initializer_list<QWidget *>{dlg->LblCaption, dlg->EdCaption, dlg->CBoxBlackWhite})
    w->setEnabled(true);
  dlg->CBoxInclCrossH->setEnabled(CrossHairOption);
  if (!dlg->Execute(Chart.Caption())) return false;
  const int code = SaveChartImage(dlg->FullFileName(), Chart, dlg->BlackWhite(),
                                  dlg->IncludeCrossHairs(), dlg->AdjustBackground(),
                                  dlg->CaptionText(), dlg->BackgroundColor(), dlg->Resolution());
  ReportImageExport(code);
  return code == 0;
}
