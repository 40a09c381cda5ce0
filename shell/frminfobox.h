// TInfoBoxPanel, the info box of the main window: the maker's page in an HTML view that loads
// nothing from the network, a close button and the box that dismisses the page for good.
#pragma once

#include <QByteArray>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QToolButton;
class TDavedorView;

class TInfoBoxPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TInfoBoxPanel(QWidget *parent = nullptr);

  // Shows the page (its bytes as Windows-1252 text) when InfoBoxShown allows it against the
  // dismissed checksum of the registry, else hides the panel.
  void ShowPage(const QByteArray &Page, uint32_t Checksum);
  // The checksum of the page shown (0 before one was fetched).
  uint32_t Checksum() const { return FChecksum; }

  // Hides the panel; with CBoxNoShowup ticked the page's checksum becomes "CRCLastInfo".
  void SButOKClick();

  TDavedorView *HTMLEdInfo = nullptr;
  QWidget *Panel2 = nullptr;
  QToolButton *SButOK = nullptr;
  QCheckBox *CBoxNoShowup = nullptr;

 private:
  uint32_t FChecksum = 0;
};
