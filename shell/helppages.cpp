// Help page look-up, the English-page note and the search over the pages.
#include "shell/helppages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int ExcerptLength = 160;

// Dots, slashes and the empty name do not match, so a topic cannot name a path outside the help
// folder.
bool PlainTopicName(const QString &Topic) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_\\-]+$"));
  return plain.match(Topic).hasMatch();
}

// A file that cannot be opened reads as empty text, in which the search finds no word.
QString ReadText(const QString &Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// A line as a reader sees it: links as their text, no emphasis, code or table marks.
QString PlainLine(QString Line) {
  static const QRegularExpression link(QStringLiteral("!?\\[([^\\]]*)\\]\\([^)]*\\)"));
  static const QRegularExpression marks(QStringLiteral("[*`#|]+"));
  Line.replace(link, QStringLiteral("\\1"));
  // Marks become spaces rather than vanish, so the table cells "a|b" stay two words; simplified()
  // then joins the runs of spaces and trims the ends, which lets the bullet test below see
  // indented items too.
  Line.replace(marks, QStringLiteral(" "));
  Line = Line.simplified();
  if (Line.startsWith(QLatin1String("- "))) Line.remove(0, 2);
  return Line;
}

QString ExcerptAround(const QString &Line, int At) {
  if (Line.size() <= ExcerptLength) return Line;
  // About a third of the excerpt precedes the hit: in a line of 400 characters a hit at 200 starts
  // it at 200 - 53 = 147, a hit at 390 at 240, the last full excerpt. The early return above keeps
  // the upper bound from going below 0.
  const int from = std::clamp(At - ExcerptLength / 3, 0, int(Line.size()) - ExcerptLength);
  return (from > 0 ? QStringLiteral("... ") : QString()) + Line.mid(from, ExcerptLength) +
         QStringLiteral(" ...");
}

// Looks at the line as shown, without headings. A word that stands only in a heading or a link's
// address therefore gives an empty excerpt, though the page still counts as a hit.
QString FirstExcerpt(const QString &Text, const QString &Word) {
  for (const QString &raw : Text.split(u'\n')) {
    if (raw.startsWith(u'#')) continue;
    const QString line = PlainLine(raw);
    const int at = line.indexOf(Word, 0, Qt::CaseInsensitive);
    if (at >= 0) return ExcerptAround(line, at);
  }
  return {};
}

}  // namespace

// Folder must end with a slash, as the name is appended directly. The Markdown page wins when both
// kinds exist.
QString HelpPagePath(const QString &Folder, const QString &Topic) {
  if (!PlainTopicName(Topic)) return {};
  for (const char *ext : {".md", ".html"}) {
    const QString path = Folder + Topic + QLatin1String(ext);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

QString HelpPageTitle(const QString &Markdown) {
  // Only a first-level heading counts: "## Part" does not start with "# ".
  for (const QString &line : Markdown.split(u'\n'))
    if (line.startsWith(QLatin1String("# "))) return line.mid(2).trimmed();
  return {};
}

QByteArray WithNoteInFront(const QByteArray &Page, bool Markdown, const QString &Note) {
  if (Markdown) return QByteArray("*") + Note.toUtf8() + QByteArray("*\n\n") + Page;
  const QByteArray para = "<p><i>" + Note.toHtmlEscaped().toUtf8() + "</i></p>";
  static const QRegularExpression body(QStringLiteral("<body[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = body.match(QString::fromUtf8(Page));
  if (!m.hasMatch()) return para + Page;
  // The tag is looked up again in the bytes because the match counts UTF-16 units: one "é" before
  // it would put the match's offset one byte short.
  const QByteArray head = m.captured(0).toUtf8();
  const qsizetype at = Page.indexOf(head) + head.size();
  return Page.left(at) + para + Page.mid(at);
}

std::vector<THelpHit> SearchHelpPages(const QString &Folder, const QString &Words) {
  const QStringList words = Words.split(u' ', Qt::SkipEmptyParts);
  std::vector<std::pair<bool, THelpHit>> found;
  if (words.isEmpty()) return {};
  const QStringList pages = QDir(Folder).entryList({QStringLiteral("*.md")}, QDir::Files);
  for (const QString &file : pages) {
    const QString text = ReadText(Folder + file);
    // Each word must occur somewhere in the raw text, in any order and case, also inside a longer
    // word.
    if (!std::all_of(words.begin(), words.end(),
                     [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); }))
      continue;
    THelpHit hit;
    hit.Topic = QFileInfo(file).completeBaseName();
    hit.Title = HelpPageTitle(text);
    if (hit.Title.isEmpty()) hit.Title = hit.Topic;
    hit.Excerpt = FirstExcerpt(text, words.first());
    const bool inTitle = std::any_of(words.begin(), words.end(), [&](const QString &w) {
      return hit.Title.contains(w, Qt::CaseInsensitive);
    });
    found.emplace_back(inTitle, hit);
  }
  // Pages with at least one of the words in their title come first; within both groups the titles
  // run alphabetically, ignoring case.
  std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
    if (a.first != b.first) return a.first;
    return a.second.Title.compare(b.second.Title, Qt::CaseInsensitive) < 0;
  });
  std::vector<THelpHit> hits;
  for (auto &f : found) hits.push_back(std::move(f.second));
  return hits;
}

QString HelpHitsPage(const std::vector<THelpHit> &Hits, const QString &Folder,
                     const QString &Heading, const QString &Empty) {
  QString html =
      QStringLiteral("<html><body><h1>") + Heading.toHtmlEscaped() + QStringLiteral("</h1>");
  if (Hits.empty()) html += QStringLiteral("<p>") + Empty.toHtmlEscaped() + QStringLiteral("</p>");
  for (const THelpHit &h : Hits) {
    // The search lists only Markdown pages, so the extension is fixed here.
    const QString url = QUrl::fromLocalFile(Folder + h.Topic + QStringLiteral(".md")).toString();
    html += QStringLiteral("<p><a href=\"") + url.toHtmlEscaped() + QStringLiteral("\">") +
            h.Title.toHtmlEscaped() + QStringLiteral("</a><br>") + h.Excerpt.toHtmlEscaped() +
            QStringLiteral("</p>");
  }
  return html + QStringLiteral("</body></html>");
}
