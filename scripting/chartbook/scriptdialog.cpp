// The dialog a script assembles: CreateDialog places up to 20 labelled components on the shell's
// TFrmInDiag, ConfigDlgComponent sets them from key-value texts, ShowDialog shows the dialog and
// collects the values.
#include "controls/colsel.h"
#include "controls/numio2.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/scanning.h"
#include "foundation/tokenizers.h"
#include "platform/pascal/psarrays.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "shell/commdata.h"
#include "shell/frmindiag.h"
#include "shell/windowregistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Lookup, registration and creation of the form all go by this name, so they must keep using the
// same constant.
const QString DialogClass = QStringLiteral("TFrmInDiag");
// The keys ConfigDlgComponent lets through, in lower case because it lowers the script's key
// before looking here. A new key needs an entry in this list as well as a branch in ConfigNumio,
// ConfigGrid or ConfigOther; without the entry it is skipped before any branch sees it.
const QStringList Keys = {"top",   "left",    "wid",     "val",    "low",     "high",
                          "prec",  "inc",     "hgt",     "opt",    "ncol",    "nrow",
                          "cname", "rname",   "ratt",    "retcol", "pal",     "allowedit",
                          "box",   "boxleft", "boxsize", "rtxt",   "hidefrin"};

// Gives null when no such form exists or the form found is of another class. The three script
// functions share no variable of their own; this lookup is how they find the same dialog again.
TFrmInDiag *Dialog() {
  return qobject_cast<TFrmInDiag *>(GlobalForm(DialogClass));
}

// A dialog that is already open is reused, so a second CreateDialog rebuilds the same window. The
// class is registered on demand, because the form can be created by name only after that.
TFrmInDiag &NewOrOpenDialog() {
  if (TFrmInDiag *d = Dialog()) return *d;
  if (!WindowClassRegistered(DialogClass))
    RegisterWindowClass(DialogClass, {[] { return new TFrmInDiag; }, false, {}});
  // The cast relies on the factory registered for this name, which returns a TFrmInDiag.
  auto *d = static_cast<TFrmInDiag *>(CreateRegisteredForm(DialogClass));
  d->Translate();
  return *d;
}

// Puts a right-aligned caption to the left of the control column and records it in slot i. With
// AlignAt 120 the label is 114 wide from x = 1, which leaves a small gap before the control; a
// very small AlignAt still gives a width of 1. The slot is overwritten, so an earlier label in it
// must have been deleted before.
QLabel *CaptionLabel(TFrmInDiag &d, int i, int AlignAt, int Top, const QString &Text) {
  auto *l = new QLabel(Text, d.ComponentArea());
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setGeometry(1, Top, std::max(1, AlignAt - 6), 20);
  d.LblArray[size_t(i)] = l;
  return l;
}

// Items of a radio group or drop-down list.
void SetItems(QWidget *w, const QStringList &items) {
  if (auto *box = qobject_cast<QComboBox *>(w)) {
    box->clear();
    box->addItems(items);
    // Index -1 means no selection, the only possible state of an empty list; otherwise the first
    // item is preselected.
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return;
  }
  // Whatever is not a combo box must be the group box made by NewComponent, which has also given
  // it the layout used below.
  auto *group = static_cast<QGroupBox *>(w);
  // findChildren returns a separate list, so deleting buttons while walking it is fine. They must
  // go at once and not through deleteLater, or the search below would still find the old buttons
  // and check one of them.
  for (QRadioButton *b : group->findChildren<QRadioButton *>()) delete b;
  for (const QString &t : items) group->layout()->addWidget(new QRadioButton(t, group));
  const auto buttons = group->findChildren<QRadioButton *>();
  // Checking the first button means a group with items starts with a selection, matching the
  // drop-down list.
  if (!buttons.isEmpty()) buttons.first()->setChecked(true);
}

// Items count from 1 and 0 means nothing is selected. For a combo box, the index -1 of an empty
// selection becomes 0 by the same addition.
int SelectedItem(QWidget *w) {
  if (auto *box = qobject_cast<QComboBox *>(w)) return box->currentIndex() + 1;
  const auto buttons = w->findChildren<QRadioButton *>();
  for (int k = 0; k < buttons.size(); ++k) {
    if (buttons[k]->isChecked()) return k + 1;
  }
  return 0;
}

// The counterpart of SelectedItem, also counting from 1. Item 2 checks buttons[1]; a number
// outside a radio group leaves its selection alone, while 0 clears that of a combo box.
void SelectItem(QWidget *w, int item) {
  if (auto *box = qobject_cast<QComboBox *>(w)) return box->setCurrentIndex(item - 1);
  const auto buttons = w->findChildren<QRadioButton *>();
  if (item >= 1 && item <= buttons.size()) buttons[item - 1]->setChecked(true);
}

// Creates the control for slot i at height y and moves y down to where the next one goes. An edit
// field at y = 10 leaves y at 40, and a checkbox placed there leaves it at 66. The control is
// returned for the caller to store in CompArray, while the caption goes into LblArray from here.
QWidget *NewComponent(TFrmInDiag &d, int i, TGuiComponent kind, int AlignAt, int &y,
                      const QString &t) {
  QWidget *area = d.ComponentArea();
  switch (kind) {
    case gcEdit: {
      auto *e = new QLineEdit(area);
      e->setGeometry(AlignAt, y, 200, 24);
      d.InstallKeyHandler(e);
      CaptionLabel(d, i, AlignAt, y + 3, t);
      y += 30;
      return e;
    }
    // This control draws its own caption as left text, so no label is made and its LblArray slot
    // stays null. It therefore starts at x = 1, and the margin of AlignAt - 1 brings its input
    // part to AlignAt, in line with the other controls.
    case gcNumio: {
      auto *n = new TNumIO2(area);
      n->setGeometry(1, y, AlignAt + 200, 34);
      n->SetButVisible(true);
      n->SetButHeight(23);
      n->SetGaugeVisible(true);
      n->SetGaugeTopMargin(2);
      n->SetGaugeLeftMargin(AlignAt - 1);
      n->SetTextBoxWidth(80);
      n->SetFreezeBoxVisible(false);
      n->SetFreezeBoxLeft(30);
      // Reads back the text box width, so it must come after SetTextBoxWidth.
      n->SetGaugeWidth(n->TextBoxWidth() + n->ButWidth() + n->ButSpace() + 2);
      n->SetLeftText(t);
      n->SetLeftSpace(AlignAt - 1);
      n->SetValue(0);
      d.CompAuxPars[size_t(i)] = 0;
      y += 42;
      return n;
    }
    // The box itself has no text; its caption is a separate label on the left, which is why a
    // width of 15 is enough.
    case gcCheckbox: {
      auto *b = new QCheckBox(area);
      b->setGeometry(AlignAt, y, 15, 20);
      CaptionLabel(d, i, AlignAt, y - 1, t);
      y += 26;
      return b;
    }
    // Two labels belong to this kind: the caption in LblArray and, in CompArray, an initially
    // empty one whose text is set by the key "val".
    case gcLabel: {
      auto *l = new QLabel(area);
      l->setGeometry(AlignAt, y, 200, 20);
      CaptionLabel(d, i, AlignAt, y, t);
      y += 28;
      return l;
    }
    case gcRadiobox:
    case gcDropDown: {
      QWidget *w;
      // For a radio group, the text after the first bar becomes the title of the frame:
      // "Method|Choose one" gives the caption "Method" and the title "Choose one". Without a bar,
      // the whole text is the caption and the frame has no title. A drop-down list does not split
      // its text.
      const qsizetype bar = t.indexOf(u'|');
      if (kind == gcRadiobox) {
        auto *g = new QGroupBox(bar < 0 ? QString() : t.mid(bar + 1), area);
        auto *items = new QVBoxLayout(g);
        items->setContentsMargins(6, 0, 6, 0);
        items->setSpacing(0);
        w = g;
      } else {
        w = new QComboBox(area);
      }
      w->setGeometry(AlignAt, y, 200, kind == gcRadiobox ? 61 : 24);
      SetItems(w, {QStringLiteral("Option 1"), QStringLiteral("Option 2")});
      CaptionLabel(d, i, AlignAt, kind == gcRadiobox ? y + 8 : y + 4,
                   kind == gcRadiobox && bar >= 0 ? t.left(bar) : t);
      y += 100;
      return w;
    }
    case gcNTabEd: {
      auto *g = new TNTabEd(area);
      g->setGeometry(AlignAt, y, AlignAt + 200, 200);
      g->SetDefaultRowHeight(18);
      // For a grid, the auxiliary value is the number of the column ShowDialog returns; it is
      // column 1 until "retcol" changes it.
      d.CompAuxPars[size_t(i)] = 1;
      CaptionLabel(d, i, AlignAt, y + 3, t);
      y += 213;
      return g;
    }
    case gcColorSel: {
      auto *c = new TColSel(area);
      c->setGeometry(AlignAt, y, 200, 24);
      c->LoadExtendedPalette();
      c->SetAllColorEditFlags();
      CaptionLabel(d, i, AlignAt, y + 4, t);
      y += 32;
      return c;
    }
  }
  // Reached when the script's number matches none of the kinds. The slot then stays empty,
  // ConfigDlgComponent answers -2 for it, and ComponentValue gives 0 in its place.
  return nullptr;
}

// The minimum size of the component area is what makes the window grow when adjustSize recomputes
// it, since the controls are placed by coordinates and not by a layout.
void FitDialog(TFrmInDiag &d, int w, int h) {
  d.ComponentArea()->setMinimumSize(w, h);
  d.adjustSize();
}

// Answers -1 for too many components, -2 when the number of captions differs from the number of
// components, and 0 on success. Both checks come before the dialog is looked up or created, so a
// refused call leaves an open dialog unchanged.
void CreateDialog(TPsCall &c) {
  const auto kinds = PsToVector<std::vector<int>>(c.Arg(3));
  const auto captions = PsToVector<QStringList>(c.Arg(4));
  if (kinds.size() > size_t(MaxInDiagComponents)) return c.SetInt(-1);
  if (captions.size() != qsizetype(kinds.size())) return c.SetInt(-2);
  const int alignAt = int(c.Int(0));
  TFrmInDiag &d = NewOrOpenDialog();
  d.setWindowState(Qt::WindowNoState);
  d.setWindowTitle(c.Str(2));
  d.NumCompos = int(kinds.size());
  // Clears the values of an earlier dialog. This must happen before the loop, because NewComponent
  // writes its starting values here. The extra element is there because slots count from 1.
  d.CompAuxPars.assign(MaxInDiagComponents + 1, 0);
  int y = int(c.Int(1));
  // Slots count from 1, as the script's component numbers do, while both vectors count from 0.
  for (int i = 1; i <= d.NumCompos; ++i) {
    d.CompType[size_t(i)] = kinds[size_t(i - 1)];
    // Deleting a widget also takes it out of its parent, so the old control disappears from the
    // reused dialog. In a new dialog the slot is null and the delete does nothing.
    delete d.CompArray[size_t(i)];
    delete d.LblArray[size_t(i)];
    // NewComponent does not set a label for each kind, so without this the slot could keep
    // pointing to the label just deleted, and MoveComponent would use it.
    d.LblArray[size_t(i)] = nullptr;
    d.CompArray[size_t(i)] =
        NewComponent(d, i, TGuiComponent(kinds[size_t(i - 1)]), alignAt, y, captions[i - 1]);
  }
  // The usual control is 200 wide; the other 16 are the right margin that RefitDialog uses too.
  FitDialog(d, alignAt + 216, y);
  c.SetInt(0);
}

// Raises a Pascal-style conversion error for text such as "12a" or an empty value. It ends
// ConfigDlgComponent at that item: settings applied before it remain, later ones are not reached,
// and the dialog is not refitted.
int IntValue(const QString &v) {
  bool ok = false;
  const int n = v.toInt(&ok);
  if (!ok)
    throw EPsScriptError(QStringLiteral("EConvertError"),
                         QStringLiteral("'%1' is not a valid integer value").arg(v));
  return n;
}

// Only the word true counts, in any case; "1", "yes" and an empty value are all false.
bool IsTrue(const QString &v) {
  return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Moves a component and its label; the label keeps its place relative to the control.
void MoveComponent(TFrmInDiag &d, int i, int dx, int dy) {
  // The slot must hold a control. The label may be missing, as with the numeric input, and is then
  // left out.
  QWidget *w = d.CompArray[size_t(i)];
  w->move(w->x() + dx, w->y() + dy);
  if (QLabel *l = d.LblArray[size_t(i)]) l->move(l->x() + dx, l->y() + dy);
}

// Applies one key to a numeric input; a key without a branch here, such as "opt", has no effect.
void ConfigNumio(TFrmInDiag &d, int i, TNumIO2 &n, const QString &key, const QString &v) {
  if (key == u"top") n.move(n.x(), IntValue(v));
  // The control keeps its own x. Its caption space and gauge margin change instead, which shifts
  // the input part while the caption stays inside the control.
  if (key == u"left") {
    n.SetLeftSpace(IntValue(v));
    n.SetGaugeLeftMargin(IntValue(v));
  }
  if (key == u"wid") {
    // The width counts the input part alone, so the caption space is added for the whole control:
    // with a left space of 119, a width of 200 resizes it to 319. The text box gets what the
    // buttons and gaps leave, the reverse of the sum in NewComponent. A "left" given later does
    // not recompute this width.
    const int w = IntValue(v);
    n.resize(w + n.LeftSpace(), n.height());
    n.SetTextBoxWidth(w - n.ButWidth() - n.ButSpace() - 2);
    n.SetGaugeWidth(w);
  }
  if (key == u"val") n.SetValue(ParseFloat(v));
  if (key == u"low") n.SetRangeLow(ParseFloat(v));
  if (key == u"high") n.SetRangeHigh(ParseFloat(v));
  if (key == u"prec") {
    // The sign selects the format: 2 gives fixed point with two decimals, 0 gives integers, and -4
    // gives exponent notation with four significant digits.
    const int p = IntValue(v);
    n.SetInputFormat(p >= 1 ? itFixPoint : p == 0 ? itInt : itExp);
    if (p >= 1) n.SetFixPointDecPlaces(p);
    if (p < 0) n.SetSignificantDigits(-p);
  }
  if (key == u"inc") n.SetButIncrem(ParseFloat(v));
  if (key == u"box") {
    // Only the exact lower-case words show the box; other text hides it. The auxiliary value
    // records 1 for checked, -1 for unchecked and 0 for no box.
    const bool shown = v == u"unchecked" || v == u"checked";
    n.SetFreezeBoxVisible(shown);
    n.SetFreezeBoxChecked(v == u"checked");
    d.CompAuxPars[size_t(i)] = shown ? (v == u"checked" ? 1 : -1) : 0;
    n.SetHideInputEditor(v == u"checked" && n.HideInputOnFreeze());
  }
  if (key == u"boxleft") n.SetFreezeBoxLeft(IntValue(v));
  if (key == u"boxsize") n.SetFreezeBoxSize(IntValue(v));
  if (key == u"rtxt") n.SetRightText(v);
  if (key == u"hidefrin") {
    n.SetHideInputOnFreeze(IsTrue(v));
    // Applies the new setting at once when the box is already ticked. The "box" branch makes the
    // matching check, so the two keys give the same result in either order.
    if (n.FreezeBoxVisible() && n.FreezeBoxChecked()) n.SetHideInputEditor(IsTrue(v));
  }
}

// Index is the number in brackets after the key, so "cname[2]=Dose" names column 2; it is 0 when
// the key has no brackets.
void ConfigGrid(TFrmInDiag &d, int i, TNTabEd &g, const QString &key, int index, const QString &v) {
  TDataTable &t = *g.Data;
  if (key == u"wid") g.resize(IntValue(v), g.height());
  if (key == u"hgt") g.resize(g.width(), IntValue(v));
  // Reaches the columns that exist at this moment, so a script that also sets "ncol" has to give
  // it first.
  if (key == u"prec")
    for (int col = 1; col <= t.NrOfColumns(); ++col) g.SetDecPlaces(col, IntValue(v));
  if (key == u"ncol") t.SetNrOfColumns(IntValue(v));
  if (key == u"nrow") t.SetNrOfRows(IntValue(v));
  if (key == u"cname") t.SetColName(index, v);
  if (key == u"rname") t.SetRowName(index, v);
  if (key == u"ratt") g.SetAttribRowVisible(IsTrue(v));
  // A column outside the present table falls back to 1, so "ncol" matters here as well. All cells
  // are first given state 16 and the returned column is then set back to 0; in the other order the
  // column would lose its distinction.
  if (key == u"retcol") {
    int col = IntValue(v);
    if (col < 1 || col > t.NrOfColumns()) col = 1;
    d.CompAuxPars[size_t(i)] = col;
    t.SetAllCellStates(16);
    for (int r = 1; r <= t.NrOfRows(); ++r) t.SetCellState(col, r, 0);
  }
  // Most changes above go straight into the data table, so the view is asked to repaint. update
  // only schedules this, so several keys in one call do not each paint.
  g.viewport()->update();
}

// Position comes first because grids share it with the other controls; ConfigGrid then takes over
// for them, so nothing further down applies to a grid.
void ConfigOther(TFrmInDiag &d, int i, const QString &key, int index, const QString &v) {
  QWidget *w = d.CompArray[size_t(i)];
  const auto kind = TGuiComponent(d.CompType[size_t(i)]);
  // The script gives an absolute position, while MoveComponent takes a distance so that the label
  // can follow: a control at 30 with "top=50" moves both by 20.
  if (key == u"top") MoveComponent(d, i, 0, IntValue(v) - w->y());
  if (key == u"left") MoveComponent(d, i, IntValue(v) - w->x(), 0);
  if (kind == gcNTabEd) return ConfigGrid(d, i, *static_cast<TNTabEd *>(w), key, index, v);
  if (key == u"wid" && kind != gcCheckbox) w->resize(IntValue(v), w->height());
  if (key == u"val") {
    // The casts test the actual class of the control, so the value reaches the one it fits and is
    // converted to suit it.
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(v);
    if (auto *l = qobject_cast<QLabel *>(w)) l->setText(v);
    if (auto *b = qobject_cast<QCheckBox *>(w)) b->setChecked(IsTrue(v));
    if (kind == gcRadiobox || kind == gcDropDown) SelectItem(w, IntValue(v));
  }
  if (key == u"hgt" && kind == gcRadiobox) {
    // The difference must be taken before the resize changes the height. Going from 61 to 100
    // moves the components with higher numbers down by 39; a smaller height moves them up.
    const int dy = IntValue(v) - w->height();
    w->resize(w->width(), IntValue(v));
    for (int k = i + 1; k <= MaxInDiagComponents; ++k) {
      if (d.CompArray[size_t(k)]) MoveComponent(d, k, 0, dy);
    }
  }
  if (key == u"opt" && (kind == gcRadiobox || kind == gcDropDown)) {
    // The bar separates the items and a backslash escapes it. SetItems selects the first item
    // again, so "val" has to follow "opt": "opt=a|b|c;val=2" ends with b selected, but the reverse
    // order ends with a.
    TOpenStringArray parts;
    SplitToStrArrayEsc(v, QStringLiteral("|"), u'\\', parts);
    SetItems(w, QStringList(parts.begin(), parts.end()));
  }
  if (kind == gcColorSel) {
    auto *sel = static_cast<TColSel *>(w);
    if (key == u"pal") {
      // Numbers other than 0 to 3 leave the palette as it is.
      const int p = IntValue(v);
      if (p == 0) sel->LoadBasicVGAPalette();
      if (p == 1) sel->LoadExtendedPalette();
      if (p == 2) sel->LoadWindowsSystemPalette();
      if (p == 3) sel->LoadStandardPalette();
    }
    if (key == u"allowedit")
      IsTrue(v) ? sel->SetAllColorEditFlags() : sel->ResetAllColorEditFlags();
  }
}

// Measures the controls where they now are, since keys may have moved or resized them. It goes
// through all the slots and skips the empty ones.
void RefitDialog(TFrmInDiag &d) {
  int w = 0, h = 0;
  for (int i = 1; i <= MaxInDiagComponents; ++i) {
    const QWidget *c = d.CompArray[size_t(i)];
    if (!c) continue;
    w = std::max(w, c->x() + c->width() + 16);
    if (c->y() > h) h = c->y() + c->height();
  }
  FitDialog(d, w, h + 20);
}

// Answers -1 without a dialog, -2 for a number out of range or an empty slot, and otherwise 0,
// even if some keys were unknown. The items are applied in the order written, which matters for
// pairs such as "ncol" and "prec".
void ConfigDlgComponent(TPsCall &c) {
  TFrmInDiag *d = Dialog();
  const int ix = int(c.Int(0));
  if (!d) return c.SetInt(-1);
  if (ix < 1 || ix > MaxInDiagComponents || !d->CompArray[size_t(ix)]) return c.SetInt(-2);
  c.SetInt(0);
  TOpenStringArray items;
  SplitToStrArrayEsc(c.Str(1), QStringLiteral(";"), u'\\', items);
  for (const QString &item : items) {
    const qsizetype eq = item.indexOf(u'=');
    // Without an equals sign eq is -1, and left then returns the whole item as the key, with an
    // empty value. The split is at the first sign, so a value may contain more of them.
    QString key = item.left(eq).trimmed().toLower();
    const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
    int index = 0;
    const qsizetype open = key.indexOf(u'['), close = key.indexOf(u']');
    // For "cname[2]" the brackets are at 5 and 7, so the index is 2 and the key becomes "cname".
    // Text that is not a number gives index 0.
    if (open >= 0 && close > open) {
      index = key.mid(open + 1, close - open - 1).toInt();
      key = key.left(open);
    }
    // Unknown keys are passed over silently, as is the empty item after a closing semicolon.
    if (!Keys.contains(key)) continue;
    if (d->CompType[size_t(ix)] == gcNumio)
      ConfigNumio(*d, ix, *static_cast<TNumIO2 *>(d->CompArray[size_t(ix)]), key, value);
    else
      ConfigOther(*d, ix, key, index, value);
  }
  // Runs once after all items, when positions and sizes are final.
  RefitDialog(*d);
}

// One component's value and its piece of the trace line.
TPsValue ComponentValue(TFrmInDiag &d, int i, QString &trace) {
  QWidget *w = d.CompArray[size_t(i)];
  switch (TGuiComponent(d.CompType[size_t(i)])) {
    case gcEdit:
      trace = u'"' + static_cast<QLineEdit *>(w)->text() + u'"';
      return TPsValue::Str(static_cast<QLineEdit *>(w)->text());
    case gcNumio: {
      // The script gets a pair, the number and the state of the freeze box. The trace shows only
      // the number, rounded to two decimals, while the returned value is not rounded.
      auto *n = static_cast<TNumIO2 *>(w);
      trace = QString::number(n->Value(), 'f', 2);
      TPsValue pair;
      pair.K = vkBlock;
      pair.B = std::make_shared<TPsBlock>();
      pair.B->Items = {TPsValue::Real(n->Value()), TPsValue::Bool(n->FreezeBoxChecked())};
      return pair;
    }
    case gcCheckbox: {
      const bool on = static_cast<QCheckBox *>(w)->isChecked();
      trace = on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      return TPsValue::Bool(on);
    }
    // A label has no input, but it still returns an empty string so that later values stay at the
    // index of their component.
    case gcLabel:
      trace = QStringLiteral("*");
      return TPsValue::Str(QString());
    case gcRadiobox:
    case gcDropDown:
      trace = QString::number(SelectedItem(w));
      return TPsValue::Int(SelectedItem(w));
    case gcNTabEd: {
      const TDataTable &t = *static_cast<TNTabEd *>(w)->Data;
      // Checked again although "retcol" did so, because a later "ncol" may have made the table
      // narrower.
      int col = int(d.CompAuxPars[size_t(i)]);
      if (col < 1 || col > t.NrOfColumns()) col = 1;
      TDoubleArray values;
      for (int r = 1; r <= t.NrOfRows(); ++r) values.push_back(t.Elem(col, r));
      trace = QStringLiteral("column %1").arg(col);
      return PsFromVector(values);
    }
    case gcColorSel: {
      const TColor color = static_cast<TColSel *>(w)->SelColor();
      trace = QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
      return TPsValue::Int(int64_t(color));
    }
  }
  // Holds the place of a component of unknown kind, whose control pointer is null and is not used.
  return TPsValue::Int(0);
}

// Returns an array whose first item is the status: 0 when accepted, -1 without a dialog, -2 when
// not accepted. Only after acceptance do the values follow, with component 1 at index 1.
void ShowDialog(TPsCall &c) {
  TPsValue r;
  r.K = vkBlock;
  r.B = std::make_shared<TPsBlock>();
  r.B->Items.push_back(TPsValue::Int(-1));
  QStringList trace;
  // The guarded pointer becomes null if the dialog is destroyed while exec runs. The test of d
  // after exec then prevents reading its components, and the delete below does nothing.
  if (const QPointer<TFrmInDiag> d = Dialog()) {
    // exec frees a dialog that frees itself when closed, before its values are read
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    if (d->exec() == QDialog::Accepted && d) {
      r.B->Items[0] = TPsValue::Int(0);
      for (int i = 1; i <= d->NumCompos; ++i) {
        QString piece;
        r.B->Items.push_back(ComponentValue(*d, i, piece));
        trace << piece;
      }
    } else {
      r.B->Items[0] = TPsValue::Int(-2);
    }
    // The controls go with the dialog, which is why their values were copied into the result
    // before this point.
    delete d;
  }
  *c.Result = r;
  // The trace is written by hand because ShowDialog is registered with an empty trace text. An
  // accepted dialog with an edit field and a ticked checkbox gives: ShowDialog(): 0,"abc",TRUE.
  if (FuncMonOn)
    ScriptOut(QStringLiteral("ShowDialog(): ") + QString::number(r.B->Items[0].I) +
              (trace.isEmpty() ? QString() : u',' + trace.join(u',')));
}

}  // namespace

// Registers the three functions, each with its Pascal heading, its C++ function and its trace
// text. Names in braces in a trace text match the parameters in the heading, so renaming a
// parameter means changing both; the C++ functions go by position and depend on the order.
void AddScriptDialog() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("script dialog");
  p.LibraryHeads = {
      {"function CreateDialog (AlignAt, TopPos: integer; DialogCaption: string; Components: "
       "TGcArray; Captions: TStrArray): integer;",
       CreateDialog,
       "CreateDialog([{AlignAt,TopPos}],\"{DialogCaption}\",[Components],[Captions]): {R}"},
      {"function ConfigDlgComponent (CompIx: integer; Params: string): integer;",
       ConfigDlgComponent, "ConfigDlgComponent({CompIx},\"{Params}\"): {R}"},
      {"function ShowDialog: TVariantArray;", ShowDialog, QString()},
  };
  AddScriptApiProvider(std::move(p));
}
