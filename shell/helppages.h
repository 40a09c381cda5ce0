// The pages of the program's help: one Markdown file per topic in the home's "help" folder
// (generated HTML pages of the script API beside them), the line that says a page is shown in
// English, and the search over the Markdown pages.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Folder + Topic + ".md", else Folder + Topic + ".html"; empty when neither file exists or the
// topic is no plain name (folders and dots are refused, so a topic never leaves the folder).
QString HelpPagePath(const QString &Folder, const QString &Topic);

// The text of the first "# " heading of a Markdown page; empty without one.
QString HelpPageTitle(const QString &Markdown);

// Page with Note put in front as its own paragraph: before the first line of a Markdown page,
// after the opening body tag of an HTML page (at the start when it has none).
QByteArray WithNoteInFront(const QByteArray &Page, bool Markdown, const QString &Note);

struct THelpHit {
  QString Topic;    // the page's file name without ".md"
  QString Title;    // its first heading, else the topic
  QString Excerpt;  // the first line that holds the first word, without Markdown marks
};

// The Markdown pages of Folder that hold every word of Words (blanks separate words; any case).
// Pages whose title holds a word come first, then by title. No words, no hits.
std::vector<THelpHit> SearchHelpPages(const QString &Folder, const QString &Words);

// An HTML page that lists Hits as links to their pages in Folder under Heading; Empty is shown
// instead of a list when there are none.
QString HelpHitsPage(const std::vector<THelpHit> &Hits, const QString &Folder,
                     const QString &Heading, const QString &Empty);
