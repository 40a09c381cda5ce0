// Colour choosing of the data-editing dialogs.
#include "dataedit/frmcolorpick.h"

#include "controls/colsel.h"
#include "controls/translator.h"
#include "foundation/colors.h"
#include "shell/frmsharedservices.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QToolButton>

// Supplies a colour chooser backed by the platform's dialog, and a selector row whose button runs
// whatever chooser the caller's pointer leads to at the moment of the click. A cancelled dialog
// leaves the colour untouched.
TColorChooser DialogColorChooser(QWidget *Owner) {
  return [Owner](TColor &Color) {
    const QColor chosen = QColorDialog::getColor(TColorToQColor(Color), Owner);
    if (!chosen.isValid()) return false;
    Color = QColorToTColor(chosen);
    return true;
  };
}

QWidget *NewColorChooserRow(QWidget *Owner, const char *Name, TColSel *&Selector,
                            const TColorChooser *Choose) {
  auto *row = new QWidget(Owner);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  Selector = new TColSel(row);
  Selector->setObjectName(QLatin1String(Name));
  Selector->SetNumColors(20);
  if (Translator) {
    TranslateColorNames(*Selector);
    Selector->OnColorNameChange = [](QObject *, QString &name) {
      name = Translator->Translate(name);
    };
  }
  auto *more = new QToolButton(row);
  more->setObjectName(QLatin1String(Name) + QStringLiteral("More"));
  more->setText(QStringLiteral("..."));
  layout->addWidget(Selector, 1);
  layout->addWidget(more);
  // Selector is a reference to the caller's variable, so the handler captures a copy of the
  // pointer instead. Choose is captured as a pointer as well: the function may be replaced later,
  // but it must outlive the row.
  TColSel *selector = Selector;
  QObject::connect(more, &QToolButton::clicked, row, [selector, Choose] {
    TColor c = selector->SelColor();
    if (*Choose && (*Choose)(c)) selector->SetSelColor(c);
  });
  return row;
}
