// TCustGUIProps: the customisable look of the main window and the about box, kept in the registry
// subkey "customization" or in a key=value text file.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

class TCustGUIProps : public QObject {
  Q_OBJECT

 public:
  explicit TCustGUIProps(QObject *owner = nullptr);

  void SetDefaultSettings();
  // Absent values: texts with a "replaced when not empty" rule and colours keep their value;
  // the about texts and links become empty; the four Booleans become false.
  void LoadFromRegistry();
  // Raises ERegistryException when the registry cannot be written.
  void SaveToRegistry() const;
  // False when the file cannot be written (an existing file stays as it was).
  bool SaveToFile(const QString &FileName) const;
  // Lines with unknown keys are skipped; false when the file cannot be read.
  bool LoadFromFile(const QString &FileName);

  TColor ColorShortCutBar1 = 0;
  TColor ColorShortCutBar2 = 0;
  int ColGradient = 0;
  TColor ColorBackground = 0;
  TColor ColorBGGrid = 0;
  TColor ColorAboutTop = 0;
  TColor ColorAboutBottom = 0;
  QString BGImageFName;
  bool UseBGImage = false;
  bool BGImgAligned = false;
  bool SuppressUpdtMsg = false;
  QString CustCaption;
  bool ShowDisabledButtons = true;
  QString IconFName;
  QString FinalMsgAbout;
  QString AboutLink1Text;
  QString ABoutLink1URL;
  QString AboutLink2Text;
  QString ABoutLink2URL;
};
