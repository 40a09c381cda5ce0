// Registration of the data-editing windows.
#include "dataedit/frmdataeditwindows.h"

#include "dataedit/frm2ddesigner.h"
#include "dataedit/frmassignclsy.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmblmanual.h"
#include "dataedit/frmclassedit.h"
#include "dataedit/frmclassvars.h"
#include "dataedit/frmclcol.h"
#include "dataedit/frmcopycoltohd.h"
#include "dataedit/frmcorrfunc.h"
#include "dataedit/frmcorrtab.h"
#include "dataedit/frmcreateindivars.h"
#include "dataedit/frmcrossterms.h"
#include "dataedit/frmdataedittools.h"
#include "dataedit/frmdataimputation.h"
#include "dataedit/frmdategen.h"
#include "dataedit/frmdichotomize.h"
#include "dataedit/frmdigitize.h"
#include "dataedit/frmeditcalpoint.h"
#include "dataedit/frmexportcsv.h"
#include "dataedit/frmfft.h"
#include "dataedit/frmfilter.h"
#include "dataedit/frmimportcsv.h"
#include "dataedit/frmimporttext.h"
#include "dataedit/frmimportxls.h"
#include "dataedit/frmintegrate.h"
#include "dataedit/frminterpol.h"
#include "dataedit/frmmarkcolors.h"
#include "dataedit/frmmathtransform.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmmatrixstack.h"
#include "dataedit/frmmemodialog.h"
#include "dataedit/frmnomedit.h"
#include "dataedit/frmrandgen.h"
#include "dataedit/frmrasterizer.h"
#include "dataedit/frmscaledata.h"
#include "dataedit/frmshuffle.h"
#include "dataedit/frmsimpletextimport.h"
#include "dataedit/frmsort.h"
#include "dataedit/frmspikedetect.h"
#include "dataedit/frmsplit.h"
#include "dataedit/frmtextexport.h"
#include "shell/frmdataedit.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// A window of the desktop while there is one, else a free window.
template <class Form>
QObject *OnDesktop() {
  // Form is built without a parent and so needs a constructor that works with no arguments.
  // Attaching comes afterwards, as a separate step, and is skipped when there is no desktop.
  auto *form = new Form;
  if (FrmVarelo) AttachFormToDesktop(form, true);
  return form;
}

// The same, hidden: command scripts use the window's operations without showing it; a launch
// from the menu shows it.
template <class Form>
QObject *HiddenOnDesktop() {
  // The downcast from QObject is valid because OnDesktop has just created a Form, which must
  // therefore be a QWidget.
  auto *form = static_cast<QWidget *>(OnDesktop<Form>());
  // An attached form can sit inside a frame of its own, and hiding only the form would leave that
  // frame standing empty. If the parent is the desktop itself, the form is hidden instead, since
  // hiding the parent would take the whole desktop away.
  if (QWidget *frame = form->parentWidget(); frame && frame != FrmVarelo)
    frame->hide();
  else
    form->hide();
  return form;
}

// The dialog gets the desktop window as its Qt parent, which places it above that window and frees
// it along with it. If FrmVarelo is null, the dialog simply has no parent.
template <class Form>
QObject *Dialog() {
  return new Form(FrmVarelo);
}

}  // namespace

// Ties each class name to a factory, a flag and an optional hook. Only function pointers are
// stored, so no window is created here. The names are the keys other code uses for lookup and must
// match letter for letter: the cross terms window, for one, asks for "TFrmAuxmSel" by name. This
// has to run before any window that queries the registry is built.
void RegisterDataeditWindows() {
  RegisterWindowClass(QStringLiteral("TFrmMatrix"), {&OnDesktop<TFrmMatrix>, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmAuxmats"), {&OnDesktop<TFrmAuxmats>, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmMatrixStack"), {&Dialog<TFrmMatrixStack>, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmNomEdit"), {&Dialog<TFrmNomEdit>, true, {}});
  // The cross terms window casts what this factory returns to TFrmAuxmSel, so the name must stay
  // paired with that type.
  RegisterWindowClass(QStringLiteral("TFrmAuxmSel"), {&Dialog<TFrmAuxmSel>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmDateGen"), {&OnDesktop<TFrmDateGen>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmDataEditTools"),
                      {[]() -> QObject * {
                         // The panel works on the grid of the data editor, so it can only be made
                         // while that editor exists. Otherwise the factory returns null, and
                         // whoever asks for the panel must be ready for that. It is created
                         // without a parent, so the caller has to place it.
                         return FrmDataEdit ? new TFrmDataEditTools(FrmDataEdit->DContainer)
                                            : nullptr;
                       },
                       false,
                       {}});
  RegisterWindowClass(QStringLiteral("TFrmClassEdit"), {&OnDesktop<TFrmClassEdit>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmClassVars"), {&Dialog<TFrmClassVars>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmClCol"), {&Dialog<TFrmClCol>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmAssignClSy"), {&Dialog<TFrmAssignClSy>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmMarkColors"), {&Dialog<TFrmMarkColors>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmMemoDialog"), {&Dialog<TFrmMemoDialog>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmCopyColToHd"), {&Dialog<TFrmCopyColToHd>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmMathTransform"),
                      {&OnDesktop<TFrmMathTransform>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmScaleData"), {&OnDesktop<TFrmScaleData>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmSort"), {&OnDesktop<TFrmSort>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmSplit"), {&OnDesktop<TFrmSplit>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmShuffle"), {&OnDesktop<TFrmShuffle>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmTextExport"), {&Dialog<TFrmTextExport>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmCorrTab"), {&OnDesktop<TFrmCorrTab>, false, {}});
  // Among these entries only the filter window starts hidden.
  RegisterWindowClass(QStringLiteral("TFrmFilter"), {&HiddenOnDesktop<TFrmFilter>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmCorrFunc"), {&OnDesktop<TFrmCorrFunc>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmBLManual"), {&OnDesktop<TFrmBLManual>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmIntegrate"), {&OnDesktop<TFrmIntegrate>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmInterpol"), {&OnDesktop<TFrmInterpol>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmSpikeDetect"), {&OnDesktop<TFrmSpikeDetect>, false, {}});
  // This is the one entry with a hook in its third field. The hook ignores the flag it is given
  // and has the form select the rectangle window.
  RegisterWindowClass(QStringLiteral("TFrmFFT"),
                      {&OnDesktop<TFrmFFT>, false, [](QObject *form, bool) {
                         // The hook receives a plain QObject, so the cast guards against null or a
                         // form of another type, for which nothing happens.
                         if (auto *fft = qobject_cast<TFrmFFT *>(form))
                           fft->SelectRectangleWindow();
                       }});
  RegisterWindowClass(QStringLiteral("TFrmImportXLS"), {&Dialog<TFrmImportXLS>, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmImportCsv"), {&Dialog<TFrmImportCsv>, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmExportCsv"), {&Dialog<TFrmExportCsv>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmSimpleTextImport"),
                      {&OnDesktop<TFrmSimpleTextImport>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmImportText"), {&OnDesktop<TFrmImportText>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmDigitize"), {&OnDesktop<TFrmDigitize>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmEditCalPoint"), {&Dialog<TFrmEditCalPoint>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrm2DDesigner"), {&OnDesktop<TFrm2DDesigner>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmRandGen"), {&OnDesktop<TFrmRandGen>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmDataImputation"),
                      {&OnDesktop<TFrmDataImputation>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmRasterizer"), {&OnDesktop<TFrmRasterizer>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmDichotomize"), {&OnDesktop<TFrmDichotomize>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmCreateIndiVars"),
                      {&OnDesktop<TFrmCreateIndiVars>, false, {}});
  // The constructor of this window checks whether "TFrmAuxmSel" is registered, but it runs only
  // when the window is created, so the order of the two entries within this function does not
  // matter.
  RegisterWindowClass(QStringLiteral("TFrmCrossTerms"), {&OnDesktop<TFrmCrossTerms>, false, {}});
}
