// The shown texts of a window and the two rules they must keep.
#include "showntexts.h"

#include "app/programwindows.h"
#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/drawing/controlcolors.h"
#include "controls/frmprogress.h"
#include "controls/frmseldir.h"
#include "controls/msgdlgtables.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/onoffbut.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "exploration/frmprtplot.h"
#include "shell/commdata.h"
#include "shell/frmdatalist.h"
#include "shell/frmeditor.h"
#include "shell/frmfavorites.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmlanguage.h"
#include "shell/frmplotsymbolssetup.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmupdate.h"
#include "shell/frmvarsellist.h"
#include "shell/frmvrloabout.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Names are prepended on the way up, so the outermost parent comes first and the window itself is
// left out: a label Lb in an unnamed QWidget of the window gives "QWidget/Lb". For the window
// itself the path is empty.
QString WidgetPath(const QWidget *w, const QWidget *window) {
  QStringList parts;
  for (const QWidget *p = w; p && p != window; p = p->parentWidget())
    parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
  return parts.join(u'/');
}

// "&File" reads "File"; "&&" is a shown "&".
QString WithoutMnemonic(QString s) {
  // The doubled "&&" is parked as a control character before the single ones go, else both of its
  // signs would be removed: "A && &B" becomes "A & B".
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(u'&');
  return s.replace(u'\x01', u'&');
}

// The width of the widest line, not of the whole text, since the lines stand one below the other.
// Any of the three line ends splits, and an empty line counts 0.
int LinesWidth(const QFontMetrics &fm, const QString &text) {
  int w = 0;
  for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
    w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

// The width of w that a user can see: its parents clip it, up to the window or a scrolled area.
int VisibleWidth(const QWidget *w, const QWidget *window) {
  // The rectangle starts in w's own coordinates; each step moves it into the parent's coordinates
  // and cuts it there. A widget 100 px wide at x = 60 in a parent 120 px wide keeps 60 px.
  QRect r = w->rect();
  for (const QWidget *c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
    const QWidget *p = c->parentWidget();
    // A child of a scroll area's viewport can be scrolled into sight, so what the viewport and
    // everything above it hide is not counted as lost.
    if (qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) &&
        p == static_cast<const QAbstractScrollArea *>(p->parentWidget())->viewport())
      break;
    r = r.translated(c->pos()).intersected(p->rect());
    if (r.isEmpty()) return 0;
  }
  return r.width();
}

// Gathers the shown texts of one window. Walk goes down the widget tree and hands each widget to
// the method for its type; that method works out the text as drawn, the width it needs and the
// room it has, and passes the three to Add. The widths repeat the arithmetic of the drawing, so a
// change in how a control places its text must be followed here.
class TCollector {
 public:
  TCollector(QWidget *window) : FWindow(window) {}
  QList<TShownText> Texts;

  // Blank texts are dropped. A needed width of 0 means that the width is not to be judged:
  // CutTextFault passes such a text, while InternalNameFault still looks at its wording.
  void Add(const QWidget *w, TShownKind kind, const QString &text, int needed, int room,
           bool elided = false) {
    if (text.trimmed().isEmpty()) return;
    TShownText t;
    t.Where = WidgetPath(w, FWindow);
    t.Kind = kind;
    t.Text = text;
    t.ObjectName = w->objectName();
    t.ClassName = QString::fromLatin1(w->metaObject()->className());
    t.Needed = needed;
    // What the parents hide of the widget is lost to its text too.
    t.Room = needed > 0 ? room - (w->width() - VisibleWidth(w, FWindow)) : room;
    // An ellipsis character in the text counts as shortening whoever put it there, so CutTextFault
    // then asks the widget for a tool tip.
    t.Elided = elided || text.contains(QChar(0x2026));
    t.HasToolTip = !w->toolTip().isEmpty();
    Texts << t;
  }

  void Label(QLabel *l) {
    if (l->text().isEmpty()) return;
    const QFontMetrics fm(l->font());
    // The same decision QLabel makes: automatic format becomes HTML when the text looks like it.
    // Measured as plain text, the tags would count towards the width.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    QString shown = l->text();
    int needed = 0;
    if (rich) {
      QTextDocument doc;
      doc.setDefaultFont(l->font());
      doc.setHtml(shown);
      // A text document has a margin of its own by default, which would be added to the ideal
      // width.
      doc.setDocumentMargin(0);
      shown = doc.toPlainText();
      needed = l->wordWrap() ? 0 : int(std::ceil(doc.idealWidth()));
    } else {
      // QLabel takes "&" as a mnemonic mark when it has a buddy; without one the sign is drawn and
      // must be measured.
      if (l->buddy()) shown = WithoutMnemonic(shown);
      needed = l->wordWrap() ? 0 : LinesWidth(fm, shown);
    }
    // A negative indent means automatic in QLabel: half the width of an "x" when the label has a
    // frame, else nothing.
    const int indent = l->indent() >= 0      ? l->indent()
                       : l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2
                                             : 0;
    // The margin lies on both sides of the text, the indent on the one edge the text is aligned
    // to, so the margin is taken off twice and the indent once.
    const int room = l->contentsRect().width() - 2 * l->margin() - indent;
    if (l->wordWrap()) {
      // Every word must fit in a line, and every line in the label's height.
      for (const QString &word : shown.split(QRegularExpression(QStringLiteral("\\s+"))))
        needed = std::max(needed, fm.horizontalAdvance(word));
      // Too little height is turned into a width fault, as Add knows widths alone: with a room of
      // 80 px the needed width becomes at least 81. Two pixels of missing height are let pass.
      if (l->heightForWidth(l->width()) > l->height() + 2) needed = std::max(needed, room + 1);
    }
    Add(l, skLabel, shown, needed, room);
  }

  void Button(QAbstractButton *b) {
    if (b->text().isEmpty()) return;
    const QString shown = WithoutMnemonic(b->text());
    const QFontMetrics fm(b->font());
    const int textW = LinesWidth(fm, shown);
    const int iconW = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (auto *tool = qobject_cast<QToolButton *>(b)) {
      // A tool button set to show its icon alone draws no text, but without an icon it falls back
      // to the text, which is then measured.
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
      // The size hint already holds text, icon and frame in the button's current style, so it is
      // compared with the full width of the button and not with a contents rectangle.
      Add(b, skButton, shown, tool->sizeHint().width(), tool->width());
      return;
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.rect = b->rect();
    // The style's contents rectangle leaves out the frame of a push button and the indicator of a
    // check box or radio button, so the matching element must be asked for; the push button's
    // would give the other two too much room.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(b)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton *>(b)) contents = QStyle::SE_RadioButtonContents;
    int room = b->style()->subElementRect(contents, &opt, b).width();
    // The arrow of a button with a menu is drawn inside the contents rectangle and takes its width
    // from the text.
    if (auto *push = qobject_cast<QPushButton *>(b); push && push->menu())
      room -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
    Add(b, skButton, shown, textW + iconW, room);
  }

  void GroupBox(QGroupBox *g) {
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The check box pushes the title to the right; left out of the option, the style would place
    // the label too far left and a cut title could pass.
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    // What is compared is the title's right edge, not its width, so the offset from the left
    // counts too. QRect::right() is the last pixel inside, hence the 1: a label at x = 9, 50 px
    // wide, ends at 58 and needs 59.
    Add(g, skGroupTitle, WithoutMnemonic(g->title()), label.right() + 1, g->width());
  }

  // The part of a tab bar its tabs show in: a bar too narrow for its tabs scrolls them behind
  // its scroll buttons.
  static QRect TabsRoom(const QTabBar *t) {
    QRect room = t->rect();
    for (const QToolButton *b : t->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
      // QTabBar keeps its scroll buttons as hidden children while all tabs fit; hidden ones take
      // no room.
      if (!b->isVisible()) continue;
      // A button in the right half of the bar moves the right limit in, one in the left half the
      // left limit, so the styles that put a scroll button at each end are handled as well.
      if (b->x() > t->width() / 2)
        room.setRight(std::min(room.right(), b->x() - 1));
      else
        room.setLeft(std::max(room.left(), b->geometry().right() + 1));
    }
    return room;
  }

  void Tabs(QTabBar *t) {
    const QFontMetrics fm(t->font());
    const QRect room = TabsRoom(t);
    for (int i = 0; i < t->count(); ++i) {
      if (!t->isTabVisible(i)) continue;
      QStyleOptionTab opt;
      opt.initFrom(t);
      const int hframe = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, t);
      const int iconW = t->tabIcon(i).isNull() ? 0 : t->iconSize().width() + 4;
      int buttons = 0;
      // Widgets set on a tab, such as a close button, share the tab's width with its text.
      for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (QWidget *b = t->tabButton(i, side)) buttons += b->width();
      const QString shown = WithoutMnemonic(t->tabText(i));
      // The room is the part of the tab between the scroll buttons. A tab wholly behind them has a
      // room of 0, so its text is reported as cut.
      Add(t, skTab, shown, fm.horizontalAdvance(shown) + hframe + iconW + buttons,
          t->tabRect(i).intersected(room).width());
    }
  }

  void Header(QHeaderView *h) {
    QAbstractItemModel *model = h->model();
    if (!model) return;
    QStyleOptionHeader opt;
    opt.initFrom(h);
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
    const QFontMetrics fm(h->font());
    for (int s = 0; s < h->count(); ++s) {
      if (h->isSectionHidden(s) || h->sectionSize(s) <= 0) continue;
      const QString text = model->headerData(s, h->orientation(), Qt::DisplayRole).toString();
      const bool sorted = h->isSortIndicatorShown() && h->sortIndicatorSection() == s;
      // The sort arrow is drawn beside the text of the sorted section. With a text of 40 px,
      // margins of 4 and an arrow of 10, that section needs 58 px and the others with the same
      // text 48.
      const int arrow = sorted ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, h) : 0;
      const int needed = h->orientation() == Qt::Horizontal
                             ? LinesWidth(fm, text) + 2 * margin + arrow
                             : 0;  // row headers show numbers or names the data decide
      // For a vertical header the section size is a height, which does no harm because the needed
      // width is 0 there.
      Add(h, skHeader, text, needed, h->sectionSize(s));
    }
  }

  void ReportList(TReportListView *r) {
    const QFontMetrics fm(r->font());
    if (r->CommonHeaderVisible())
      Add(r, skHeader, r->CommonHeader(), LinesWidth(fm, r->CommonHeader()),
          r->viewport()->width() - 10);
    // The message stands in for the rows, so it is measured just when the list has none.
    if (r->NrOfRows() == 0 && !r->EmptyMessage().isEmpty()) {
      const QStringList lines = r->EmptyMessageLines();
      const int room = r->viewport()->width() - 2;
      int needed = LinesWidth(fm, lines.join(u'\n'));
      // Lines beyond the rows' room are lost too.
      if (int(lines.size()) * fm.height() > r->viewport()->height())
        needed = std::max(needed, room + 1);
      Add(r, skLabel, lines.join(u' '), needed, room);
    }
    if (!r->ColumnHeadersVisible()) return;
    // The column headings are in the last of the head rows, and rows count from 0 here.
    const int headerRow = r->CountHeadRows() - 1;
    for (int g = 0; g < r->NrOfColumns(); ++g) {
      // g is the place on screen, counted from 0, while ColumnOrder counts places from 1 and gives
      // the column there; the headings and the sort mark go by that column.
      const int c = r->ColumnOrder(g + 1);
      // A column scrolled out of sight shows nothing; one reaching past the right edge is cut.
      const QRect cell = r->CellRect(g, headerRow);
      if (cell.width() <= 0) continue;
      // The difference of two inclusive edges is one less than the width, which the + 1 below
      // makes good. A cell from 200 to 279 in a viewport 250 px wide gives 249 - 200 = 49, so 50
      // px are visible and 40 remain for the text after the padding of 10.
      const int w = std::min(cell.right(), r->viewport()->width() - 1) - cell.left();
      const int sortMark = c == r->LastSortColumn() ? 13 : 0;
      Add(r, skHeader, r->Header(c), LinesWidth(fm, r->Header(c)), w + 1 - 10 - sortMark);
    }
  }

  // The selected colour's name beside its swatch in the box; the open list shows every entry
  // as wide as the list needs.
  void ColorSelector(TColSel *s) {
    // The other entries go in with no needed width: their names are checked, their widths are not.
    for (int i = 0; i < s->count(); ++i)
      if (i != s->currentIndex()) Add(s, skListItem, s->itemText(i), 0, 0);
    if (s->currentIndex() < 0) return;
    QStyleOptionComboBox opt;
    opt.initFrom(s);
    const QRect field =
        s->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, s);
    const QString shown = s->itemText(s->currentIndex());
    Add(s, skListItem, shown, QFontMetrics(s->font()).horizontalAdvance(shown),
        field.width() - s->ColorBarWidth() - 6);
  }

  // A text drawn beside a glyph or box from x on: it must lie within [Left, Right].
  void Side(const QWidget *w, const QString &text, int x, int left, int right) {
    Side(w, QFontMetrics(w->font()), text, x, left, right);
  }
  // Takes the font metrics apart from the widget, for texts drawn in a font that is not the
  // widget's own, such as a chart label's.
  void Side(const QWidget *w, const QFontMetrics &fm, const QString &text, int x, int left,
            int right) {
    if (text.isEmpty()) return;
    const int tw = fm.horizontalAdvance(text);
    // The overhang on both sides is added up and taken off the room, so any pixel outside makes
    // the room smaller than the need. A text 50 px wide at x = -3 within [1, 40] sticks out by 4
    // and 7 and is given 39 px.
    const int over = std::max(0, left - x) + std::max(0, x + tw - right);
    Add(w, skSideText, text, tw, tw - over);
  }

  // A chart's labels placed in pixels (its messages): each line inside the plot area, which
  // clips them. Labels that follow the data go where the data are.
  void ChartLabels(TCustomDEridi *d) {
    const int left = d->MarginLeft(), right = d->Width() - d->MarginRight() - d->ShadowWidth();
    for (int k = 1; k <= NrOfTextLabels; ++k) {
      const TCustomTextLabel &l = d->TextLabel(k);
      // Labels that are not drawn now are passed over, and so are those tied to the data, whose
      // place says nothing about the layout.
      if (l.Mode() == tlOff || !l.Visible() || l.AttachToData() != tlamNone ||
          !d->GetLayerVisib(l.Layer()))
        continue;
      const QFontMetrics fm(l.Font());
      const QStringList lines = l.Caption().split(u'\n');
      int wmax = 0;
      for (const QString &line : lines) wmax = std::max(wmax, fm.horizontalAdvance(line));
      // PosX is the left edge, the centre or the right edge of the whole block, by the alignment.
      // Centred at 100 with a widest line of 60, the block starts at 70; a line of 40 is then
      // moved in by 10 and starts at 80.
      const int x = int(std::lround(l.PosX())) - (l.Alignment() == taRightJustify ? wmax
                                                  : l.Alignment() == taCenter     ? wmax / 2
                                                                                  : 0);
      for (const QString &line : lines) {
        const int w = fm.horizontalAdvance(line);
        const int o = l.Alignment() == taRightJustify ? wmax - w
                      : l.Alignment() == taCenter     ? (wmax - w) / 2
                                                      : 0;
        Side(d, fm, line, x + o, left, right);
      }
    }
  }

  void OnOff(TOnOffBut *b) {
    const QFontMetrics fm(b->font());
    const int LS = b->LeftSpace(), GW = b->GlyphWidth(), W = b->width();
    // Picks one of the three start positions worked out by the caller; any alignment but left and
    // right counts as centred.
    auto x = [&](const QString &s, TAlignment a, int left, int right, int center) {
      return a == taLeftJustify ? left : a == taRightJustify ? right : center;
    };
    const int lw = fm.horizontalAdvance(b->LeftText()), rw = fm.horizontalAdvance(b->RightText());
    const int tw = fm.horizontalAdvance(b->TopText()), bw = fm.horizontalAdvance(b->BottomText());
    // The left text has the space before the glyph. With LS = 60 and a text of 40 px it starts at
    // 4, 17 or 10 for left, right and centred.
    Side(b, b->LeftText(), x(b->LeftText(), b->LeftTextAlignment(), 4, LS - lw - 3, (LS - lw) / 2),
         1, LS);
    Side(b, b->RightText(),
         x(b->RightText(), b->RightTextAlignment(), LS + GW + 4, W - 4 - rw,
           LS + GW + 1 + (W - LS - GW - rw) / 2),
         LS + GW + 1, W - 1);
    // The texts above and below are centred on the glyph, not on the widget, but may spread over
    // the whole width; a long one can therefore stick out on one side while the other still has
    // space.
    Side(b, b->TopText(), x(b->TopText(), b->TopTextAlignment(), 4, W - 4 - tw, LS + (GW - tw) / 2),
         1, W - 1);
    Side(b, b->BottomText(),
         x(b->BottomText(), b->BottomTextAlignment(), 4, W - 4 - bw, LS + (GW - bw) / 2), 1, W - 1);
  }

  // A template because the two number controls that use it share the names of these accessors; the
  // caller works out the edges of the box, which differ between them.
  template <class Box>
  void BoxTexts(Box *b, int boxLeft, int boxRight) {
    const QFontMetrics fm(b->font());
    const int W = b->width();
    const int lw = fm.horizontalAdvance(b->LeftText()), rw = fm.horizontalAdvance(b->RightText());
    const TAlignment la = b->LeftTextAlignment(), ra = b->RightTextAlignment();
    const int lx = la == taLeftJustify    ? 7
                   : la == taRightJustify ? boxLeft - lw - 5
                                          : (boxLeft - lw) / 2;
    // Centred means centred between the box and the widget's right edge: with W = 200, boxRight =
    // 120 and a text of 30 px it starts at 25 + 121 = 146.
    const int rx = ra == taLeftJustify    ? boxRight + 7
                   : ra == taRightJustify ? W - rw - 6
                                          : (W - boxRight - rw) / 2 + boxRight + 1;
    Side(b, b->LeftText(), lx, 1, boxLeft);
    Side(b, b->RightText(), rx, boxRight + 1, W - 1);
  }

  void Walk(QWidget *w) {
    for (QObject *child : w->children()) {
      auto *c = qobject_cast<QWidget *>(child);
      // The windows on the desktop are walked each as a window of its own.
      if (!c || !c->isVisible() || c->isWindow() || qobject_cast<QMdiSubWindow *>(c) ||
          c->width() <= 0 || c->height() <= 0)
        continue;
      // A widget clipped away entirely is left out with all its children, as they cannot show
      // outside it.
      if (VisibleWidth(c, FWindow) <= 0) continue;
      // The tests are not exclusive: each cast is tried for every widget, so one that matches
      // several types is added by each of the methods.
      if (auto *l = qobject_cast<QLabel *>(c)) Label(l);
      if (auto *b = qobject_cast<QAbstractButton *>(c)) Button(b);
      if (auto *g = qobject_cast<QGroupBox *>(c)) GroupBox(g);
      if (auto *t = qobject_cast<QTabBar *>(c)) Tabs(t);
      if (auto *h = qobject_cast<QHeaderView *>(c)) Header(h);
      if (auto *r = qobject_cast<TReportListView *>(c)) ReportList(r);
      if (auto *s = qobject_cast<TColSel *>(c)) ColorSelector(s);
      if (auto *o = qobject_cast<TOnOffBut *>(c)) OnOff(o);
      if (auto *d = dynamic_cast<TCustomDEridi *>(c)) ChartLabels(d);
      // When the button is shown, its width and gap belong to the box, so the right text begins
      // after them: 50 left, a button of 16 with a gap of 2 and a text box of 60 put the right
      // edge at 128.
      if (auto *n = qobject_cast<TNumIO2 *>(c))
        BoxTexts(n, n->LeftSpace(),
                 n->LeftSpace() + (n->ButVisible() ? n->ButWidth() + n->ButSpace() : 0) +
                     n->TextBoxWidth());
      if (auto *n = qobject_cast<TNumLab *>(c))
        BoxTexts(n, n->LeftSpace(), n->LeftSpace() + n->LabelWidth());
      // Composite controls hold their texts in child widgets, such as the tab bar of a tab widget
      // or the headers of a table, so the walk goes on below every widget it took.
      Walk(c);
    }
  }

 private:
  QWidget *FWindow;
};

bool StartsWithAny(const QString &s, std::initializer_list<const char *> prefixes) {
  for (const char *p : prefixes)
    if (s.startsWith(QLatin1String(p))) return true;
  return false;
}

}  // namespace

// The window must be shown and laid out before the call, since Walk passes over what is not
// visible and measures the present sizes. The title goes in without a width, because the window's
// frame draws it.
QList<TShownText> ShownTexts(QWidget *Window) {
  TCollector c(Window);
  c.Add(Window, skWindowTitle, Window->windowTitle(), 0, 0);
  c.Walk(Window);
  return c.Texts;
}

// Gives the first fault found, or an empty string for none. Apart from the prefixes and the "&"
// the comparison is with the whole trimmed text, case included, so a caption that merely contains
// a widget's name passes.
QString InternalNameFault(const TShownText &Text, const QStringList &Names) {
  const QString t = Text.Text.trimmed();
  if (StartsWithAny(t, {"BF_", "MSG_", "Lbl", "QKT"})) return QStringLiteral("an internal name");
  for (const TVclColorName &c : VclColorTable)
    if (t == QLatin1String(c.Name)) return QStringLiteral("a colour's code");
  // Headers and titles reach Add with their "&" untouched, unlike buttons, tabs and group titles,
  // so one found here is really shown.
  if ((Text.Kind == skHeader || Text.Kind == skWindowTitle) && t.contains(u'&'))
    return QStringLiteral("a mnemonic in a header");
  if (t == Text.ObjectName || t == Text.ClassName || Names.contains(t))
    return QStringLiteral("a widget's name");
  return QString();
}

// A shortened text with a tool tip still goes on to the width test. A need equal to the room fits;
// 81 px in 80 is a fault.
QString CutTextFault(const TShownText &Text) {
  if (Text.Elided && !Text.HasToolTip) return QStringLiteral("shortened without a tool tip");
  if (Text.Needed > 0 && Text.Needed > Text.Room)
    return QStringLiteral("needs %1 px, has %2").arg(Text.Needed).arg(Text.Room);
  return QString();
}

// AtStart tells the caller who owns the form: true for the program's global one, which must be
// left alive, false for a form built here, which the caller deletes. A class marked as built at
// start but with no global form yet is built anew and counts as the caller's.
QWidget *RegisteredWindow(const QString &Class, bool &AtStart) {
  AtStart = WindowClassIsBuiltAtStart(Class) && GlobalForm(Class);
  QObject *built = AtStart ? GlobalForm(Class) : NewRegisteredForm(Class);
  auto *form = qobject_cast<QWidget *>(built);
  // An object that is no widget is of no use to the caller, who gets null and could not free it,
  // so it is deleted here unless it is the program's own.
  if (!form && !AtStart) delete built;
  return form;
}

// Turns an exception from a form's constructor into a test failure that does not stop the test,
// and returns null, so a loop over the classes can go on with the next.
QWidget *BuiltRegisteredWindow(const QString &Class, bool &AtStart) {
  try {
    return RegisteredWindow(Class, AtStart);
  } catch (const std::exception &e) {
    ADD_FAILURE() << Class.toStdString() << " cannot be built: " << e.what();
    return nullptr;
  }
}

// A form inside an MDI subwindow is shown, hidden and deleted through that subwindow, which as its
// parent takes the form with it; a form without one is its own frame.
QWidget *FrameOf(QWidget *Form) {
  auto *frame = qobject_cast<QMdiSubWindow *>(Form->parentWidget());
  return frame ? frame : Form;
}

// Each name comes with a function that builds the window, so nothing is constructed until it is
// called; every call makes a new window that the caller must delete.
std::vector<std::pair<QString, std::function<QWidget *()>>> WindowsOutsideTheRegistry() {
  return {
      {"TFrmDataList", [] { return new TFrmDataList; }},
      {"TFrmUpdate", [] { return new TFrmUpdate; }},
      {"TFrmLanguage", [] { return new TFrmLanguage; }},
      {"TFrmSelDir", [] { return new TFrmSelDir; }},
      {"TFrmProgress", [] { return new TFrmProgress; }},
      {"TFrmHelpViewer", [] { return new TFrmHelpViewer; }},
      {"TFrmSetupGeneral", [] { return new TFrmSetupGeneral; }},
      {"TFrmCalendar", [] { return new TFrmCalendar; }},
      {"TFrmEditor", [] { return new TFrmEditor; }},
      {"TFrmFavorites", [] { return new TFrmFavorites; }},
      {"TFrmPlotSymbolsSetup", [] { return new TFrmPlotSymbolsSetup; }},
      {"TFrmSelObj", [] { return new TFrmSelObj; }},
      {"TFrmSelVar", [] { return new TFrmSelVar; }},
      {"TFrmVrloAbout", [] { return new TFrmVrloAbout; }},
      {"TFrmVarselList", [] { return new TFrmVarselList; }},
      {"TfrmPrtPlot", [] { return new TfrmPrtPlot; }},
  };
}

// The flag lasts for the whole process, so fixtures can call this before each test without
// registering the windows twice.
void RegisterProgramWindowsOnce() {
  static bool once = false;
  if (!once) RegisterProgramWindows();
  once = true;
}

// The two language variables change only after the file was opened and loaded, so they keep their
// values on failure. The translator and both variables are global: a loaded language stays in
// force for windows built later, until another is loaded.
bool LoadShippedLanguage(const char *File, TLanguage Language) {
  QFile file(VareloSourceDir() + QStringLiteral("/resources/lang/") + QLatin1String(File));
  if (!file.open(QIODevice::ReadOnly) || !Translator->LoadFromStream(file)) return false;
  MsgDlgLanguage = uint8_t(Language);
  LanguageIndex = int(Language);
  return true;
}
