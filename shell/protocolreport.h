// The content of the report window without a screen: its lines, the picture at its head and the
// help topic, the bivariate report of two columns with its scatter points, the proposed file
// name, and saving the lines as a text file.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

class TDataTable;

inline const QString ProtocolHelpTopic = QStringLiteral("protocol_window");
// The picture panel is at most this high, plus one pixel.
inline constexpr int MaxProtocolPictureHeight = 200;

class TProtocolReport {
 public:
  // Starts a new report: no lines; the picture of PictureName when that file exists and is an
  // image, else none.
  void Init(const QString &PictureName);

  QStringList Lines;
  QString HelpTopicID = ProtocolHelpTopic;

  bool HasPicture() const { return !FPicture.isNull(); }
  const QImage &Picture() const { return FPicture; }
  // The picture's height capped at 200, plus 1; 0 without a picture.
  int PicturePanelHeight() const;

 private:
  QImage FPicture;
};

// The bivariate report of columns ix and iy (1-based) of Table: correlation and regression
// descriptors of the rows whose two cells are numbers (and of the marked ones among them), then
// the univariate statistics of each column.
QStringList XYProtocolLines(int ix, int iy, const TDataTable &Table);

// The scatter points of columns xvar and yvar: one per row whose two cells hold numbers.
std::vector<QPointF> XYPlotPoints(int xvar, int yvar, const TDataTable &Table);

// "protocol_" + the data file's name without folder and extension + ".txt".
QString ProtocolFileProposal(const QString &DataFile);
// The chosen name, with ".txt" added when it has no extension.
QString ProtocolFileName(const QString &Chosen);
// Writes the lines as Windows-1252 text with CR LF through a temporary file; false with the
// system's reason when it cannot be written (a previous file stays).
bool SaveProtocolLines(const QString &FileName, const QStringList &Lines, QString &Why);
// The lines as the printer gets them: two empty lines, then every line after five blanks.
QStringList PrintedProtocolLines(const QStringList &Lines);
