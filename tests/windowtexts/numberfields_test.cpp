// Every number field of every registered window (drawn fields, edit fields and spin fields),
// typed into as a person types (a key every 20 ms): "2.5", "2,5", "1e3", "abc", "-2" and a number
// above the range. A key the field cannot take is refused where it is typed, with the warning
// colours and a note of the field's rule, and so is every key after it; the text stays as typed
// until Enter, Tab or a click elsewhere takes it; the value the window then reads is the typed
// number limited to the field's range (taken as typed where the range only colours), or the value
// before for a text refused; and a limited or refused text is named by the note, whichever way
// the field was left. Every field takes a point or a comma.
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/numspin.h"
#include "exploration/exploration.h"
#include "shell/frmdataedit.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/common/selectwhole.h"
#include "tests/regression/modelwindowworld.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <iostream>

namespace {

constexpr int Pace = 20;

// The kinds of number field seen alike: the drawn field, the edit field and the spin fields.
struct TField {
  TNumIO2 *Drawn = nullptr;
  TNumIO *Edit = nullptr;
  QSpinBox *Spin = nullptr;
  QDoubleSpinBox *RealSpin = nullptr;

  QWidget *Widget() const {
    if (Drawn) return Drawn;
    if (Edit) return Edit;
    if (Spin) return Spin;
    return RealSpin;
  }
  QString Text() const {
    if (Drawn) return Drawn->Text();
    if (Edit) return Edit->text();
    return Spin ? Spin->cleanText() : RealSpin->cleanText();
  }
  double Value() const {
    if (Drawn) return Drawn->Value();
    if (Edit) return Edit->Value();
    return Spin ? Spin->value() : RealSpin->value();
  }
  void SetValue(double v) const {
    if (Drawn) Drawn->SetValue(v);
    if (Edit) Edit->SetValue(v);
    if (Spin) Spin->setValue(int(v));
    if (RealSpin) RealSpin->setValue(v);
  }
  double Low() const {
    if (Drawn) return Drawn->RangeLow();
    if (Edit) return Edit->RangeLow();
    return Spin ? Spin->minimum() : RealSpin->minimum();
  }
  double High() const {
    if (Drawn) return Drawn->RangeHigh();
    if (Edit) return Edit->RangeHigh();
    return Spin ? Spin->maximum() : RealSpin->maximum();
  }
  TInFormat Format() const {
    if (Drawn) return Drawn->InputFormat();
    if (Edit) return Edit->InputFormat();
    return Spin ? itInt : itFloat;
  }
  int Decimals() const {
    if (Drawn) return Drawn->FixPointDecPlaces();
    if (Edit) return Edit->FixPointDecPlaces();
    return RealSpin ? RealSpin->decimals() : 0;
  }
  int SeparatorMode() const {
    if (Drawn) return ::SeparatorMode(Drawn->DecPlaceSep());
    if (Edit) return ::SeparatorMode(Edit->DecPlaceSep());
    return 3;
  }
  bool Warning() const {
    if (Drawn) return Drawn->Warning();
    if (Edit) return Edit->Warning();
    if (auto *spin = dynamic_cast<TSpinField *>(Spin)) return spin->Warning();
    if (auto *real = dynamic_cast<TRealSpinField *>(RealSpin)) return real->Warning();
    return false;
  }
  // The decimals the range note names the limits with.
  int NoteDecimals() const {
    if (Drawn) return Format() == itFloat || Format() == itFixPoint ? Decimals()
                      : Format() == itExp                          ? -1
                                                                   : 0;
    if (Edit) return Format() == itInt ? 0 : Format() == itFixPoint ? Decimals() : -1;
    return Decimals();
  }
  bool Usable() const {
    return Widget()->isVisible() && Widget()->isEnabled() && !(Drawn && Drawn->ReadOnly());
  }
  // Where a click or a double click hits the text, and the widget there.
  QPoint TextPoint() const {
    if (Drawn)
      return {Drawn->LeftSpace() + Drawn->TextBoxWidth() / 2, std::min(Drawn->height() / 2, 10)};
    if (Edit) return Edit->rect().center();
    return {Widget()->width() / 3, Widget()->height() / 2};
  }
  QWidget *Target() const {
    QWidget *child = Widget()->childAt(TextPoint());
    return child ? child : Widget();
  }
  // How far the value may lie from the typed number once the format has written it (a limit
  // with more decimals than the format's is written one last decimal inside).
  double Tolerance(double v) const {
    if (Format() == itInt) return 0.5;
    if (Format() == itExp || Format() == itDynamic) return std::abs(v) * 1e-5 + 1e-12;
    return std::pow(10.0, -Decimals()) + 1e-12;
  }
};

enum TSelect { slCtrlA, slDoubleClick };
enum TEdit { edNone, edDelete, edBackspaceAtEnd };
enum TTake { tkEnter, tkTab, tkClick };

// One way of typing a new number over the old one.
struct TTyping {
  const char *Name;
  TSelect Select;
  TEdit Edit;
  const char *Keys;  // empty: a number above the field's range
  TTake Take;
};

const TTyping Typings[] = {
    {"Ctrl+A then 2.5, Enter", slCtrlA, edNone, "2.5", tkEnter},
    {"double click then 2,5, Tab", slDoubleClick, edNone, "2,5", tkTab},
    {"Delete then 1e3, a click elsewhere", slCtrlA, edDelete, "1e3", tkClick},
    {"Backspace at the end then abc, Enter", slDoubleClick, edBackspaceAtEnd, "abc", tkEnter},
    {"-2, Tab", slCtrlA, edNone, "-2", tkTab},
    {"above the range, Enter", slCtrlA, edNone, "", tkEnter},
    {"above the range, Tab", slDoubleClick, edNone, "", tkTab},
    {"above the range, a click elsewhere", slCtrlA, edNone, "", tkClick},
};

// What the field shows after the keys, and whether it refuses: each key is taken when the text
// can still grow into a number of the field, else it and every key after it are refused (a key
// typed over a selection of the drawn and spin fields tries afresh).
struct TTyped {
  QString Shown;
  bool Refusing = false;
};

TTyped ExpectedTyping(const TField &Field, const QString &Before, const TTyping &Typing,
                      const QString &Keys) {
  TTyped t;
  bool selected = Typing.Edit == edNone;
  t.Shown = Typing.Edit == edNone ? Before : Typing.Edit == edDelete ? QString() : Before.chopped(1);
  for (QChar c : Keys) {
    if (Field.Drawn) c = c.toUpper();  // the drawn field types the letters of its keys
    if (t.Refusing && !selected) continue;
    const QString next = selected ? QString(c) : t.Shown + c;
    if (NumTypingText(next, Field.Format(), Field.SeparatorMode())) {
      t.Shown = next;
      t.Refusing = selected = false;
    } else {
      t.Refusing = true;
      if (Field.Edit) selected = false;
    }
  }
  return t;
}

class NumberFields : public ModelWindowWorld, public testing::WithParamInterface<int> {
 protected:
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
  }

  static void Key(QWidget *W, Qt::Key K, Qt::KeyboardModifiers M = {}) {
    QTest::keyClick(W, K, M, Pace);
  }

  // Brings the tab pages that hold W to the front.
  static void Reveal(QWidget *W) {
    for (QWidget *p = W; p; p = p->parentWidget())
      if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
        if (qobject_cast<QTabWidget *>(stack->parentWidget())) stack->setCurrentWidget(p);
  }

  // Brings the field where a person can type into it; a field the window greys or hides until a
  // choice is made, in a group greyed until data are marked, or in a dialog that Enter closed
  // types the same way.
  static bool Reach(const TField &Field) {
    Reveal(Field.Widget());
    for (QWidget *w = Field.Widget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
      if (!w->isEnabled()) w->setEnabled(true);
      if (w->isHidden()) w->show();
    }
    QCoreApplication::processEvents();
    return Field.Usable();
  }

  void Type(const QString &Where, const TField &Field, const TTyping &Typing) {
    QWidget *w = Field.Widget();
    const QString before = Field.Text();
    const double start = Field.Value();
    const bool above = QString::fromLatin1(Typing.Keys).isEmpty();
    if (above && Field.High() >= 1e7) return;
    const QString keys = above ? QString::number(qint64(std::floor(Field.High())) + 1)
                               : QString::fromLatin1(Typing.Keys);
    SCOPED_TRACE((Where + QStringLiteral(": ") + QLatin1String(Typing.Name)).toStdString());
    EXPECT_EQ(Field.SeparatorMode(), 3) << "every field takes a point or a comma";
    HideNumberNote();
    QApplication::setActiveWindow(w->window());
    QWidget *target = Field.Target();
    const QPoint at = target->mapFrom(w, Field.TextPoint());
    SelectWhole(target, at, Typing.Select == slDoubleClick, Pace);
    ASSERT_EQ(QApplication::focusWidget(), w);
    if (Typing.Edit == edDelete) Key(w, Qt::Key_Delete);
    if (Typing.Edit == edBackspaceAtEnd) {
      Key(w, Qt::Key_End);
      Key(w, Qt::Key_Backspace);
    }
    QTest::keyClicks(w, keys, {}, Pace);
    const TTyped typed = ExpectedTyping(Field, before, Typing, keys);
    EXPECT_EQ(Field.Text(), typed.Shown);
    double number = 0;
    const bool complete = NumCompleteText(typed.Shown, Field.Format(), 3, number);
    const bool refused = typed.Refusing || !complete;
    EXPECT_EQ(Field.Warning(), refused || number < Field.Low() || number > Field.High())
        << "typed " << typed.Shown.toStdString();
    const QString range = NumberRangeText(Field.Low(), Field.High(), Field.NoteDecimals());
    if (typed.Refusing) {
      EXPECT_EQ(NumberNoteField(), w) << "a refused key is told at the field";
      if (NumberNote()) EXPECT_TRUE(NumberNote()->text().endsWith(range));
    }
    HideNumberNote();
    if (Typing.Take == tkEnter) Key(w, Qt::Key_Return);
    if (Typing.Take == tkTab) Key(w, Qt::Key_Tab);
    // A press on the field's panel, which takes no focus, as on a window's tool button.
    if (Typing.Take == tkClick)
      QTest::mouseClick(w->parentWidget(), Qt::LeftButton, {}, QPoint(1, 1), Pace);
    const bool limits = !Field.Drawn || Field.Drawn->LimitOnCommit();
    const double taken =
        refused ? start : limits ? std::clamp(number, Field.Low(), Field.High()) : number;
    EXPECT_NEAR(Field.Value(), taken, Field.Tolerance(taken)) << "typed " << typed.Shown.toStdString();
    const bool clamped = !refused && limits && taken != number;
    if (refused || clamped) {
      EXPECT_EQ(NumberNoteField(), w) << "the note names the range however the field is left";
      if (NumberNote()) EXPECT_EQ(NumberNote()->text(), range);
    }
    ++Typed;
  }

  // Every usable number field of the window, each typed into in every way.
  void Drive(const QString &Class, QWidget *Form) {
    QList<TField> fields;
    for (TNumIO2 *f : Form->findChildren<TNumIO2 *>()) fields.append({f, nullptr});
    for (TNumIO *f : Form->findChildren<TNumIO *>()) fields.append({nullptr, f});
    for (QSpinBox *f : Form->findChildren<QSpinBox *>()) fields.append({nullptr, nullptr, f});
    for (QDoubleSpinBox *f : Form->findChildren<QDoubleSpinBox *>())
      fields.append({nullptr, nullptr, nullptr, f});
    int driven = 0;
    for (const TField &field : fields) {
      QPointer<QWidget> alive = field.Widget();
      if (!Reach(field)) {
        std::cout << "out of reach: " << Class.toStdString() << '.'
                  << field.Widget()->objectName().toStdString() << '\n';
        ++Skipped;
        continue;
      }
      const double start = field.Value();
      for (const TTyping &typing : Typings) {
        // The window may have greyed or hidden it in answer to the number taken before.
        if (!alive || !Reach(field)) break;
        field.SetValue(start);
        Type(Class + u'.' + field.Widget()->objectName(), field, typing);
      }
      ++driven;
    }
    Fields += driven;
    if (driven > 0) ++Windows;
  }

  int Fields = 0, Windows = 0, Typed = 0, Skipped = 0;
};

// The windows are typed into in three shares, which run side by side: share k takes every
// third registered window from the k-th on, the first share also the data editor. (More would
// crowd out the suite's tests that time long work.)
constexpr int Shares = 3;

TEST_P(NumberFields, EveryFieldOfEveryWindowTakesTheTypedNumber) {
  const QStringList classes = RegisteredWindowClasses();
  ASSERT_GT(classes.size(), 60);
  for (int i = GetParam(); i < int(classes.size()); i += Shares) {
    const QString &name = classes[i];
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    if (!form) continue;
    QPointer<QWidget> frame = FrameOf(form);
    frame->show();
    QCoreApplication::processEvents();
    Drive(name, form);
    if (frame && !atStart) {
      delete frame;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  if (GetParam() == 0) Drive(QStringLiteral("TFrmDataEdit"), FrmDataEdit);
  std::cout << "number fields driven: " << Fields << " in " << Windows << " windows, " << Typed
            << " typings; " << Skipped << " fields out of reach\n";
  EXPECT_GT(Fields, 10);
}

INSTANTIATE_TEST_SUITE_P(Share1, NumberFields, testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Share2, NumberFields, testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Share3, NumberFields, testing::Values(2));

}  // namespace
