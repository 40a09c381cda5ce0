// The about box's texts and the stored mark colours.
#include "shell/aboutinfo.h"

#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "shell/webaddresses.h"

#include <cmath>

namespace {

// Builds the strings of the about box and writes the colours of marked data to the registry.
// AboutMemoLines joins the brand, version, memory figures formatted by MiB and the closing text
// into one list of lines; the caller supplies the memory sizes in bytes and the translation
// function. StoreMarkedDataColors saves the global MarkedDataColors in the text form made by
// MarkedDataColorsText.
QString MiB(int64_t Bytes) {
  return strff(double(Bytes) / 1024.0 / 1024.0, 1, 1);
}

}  // namespace

QString BrandText() {
  return CustGUIProps && !CustGUIProps->CustCaption.isEmpty() ? CustGUIProps->CustCaption
                                                              : QStringLiteral("Varelo");
}

int BrandFontSize(int Length) {
  if (Length <= 20) return 32;
  if (Length > 28) return 21;
  // A length of 24 gives 56 - 29.592 = 26.408, rounded to 26, so the size is 25.
  return int(std::nearbyint(56 - 1.233 * Length)) - 1;
}

QStringList AboutMemoLines(const QString &Brand, int64_t TotalMem, int64_t AvailableMem,
                           const QString &FinalMsg,
                           const std::function<QString(const QString &)> &Tr) {
  QStringList lines = {Brand + QStringLiteral(" - Version ") + ProgramVersionText(), QString(),
                       Tr(QStringLiteral("Total memory installed")) + QStringLiteral(": ") +
                           MiB(TotalMem) + QStringLiteral(" MB"),
                       Tr(QStringLiteral("Available memory")) + QStringLiteral(": ") +
                           MiB(AvailableMem) + QStringLiteral(" MB"),
                       QString()};
  if (FinalMsg.isEmpty()) {
    lines << Tr(QStringLiteral("A product of")) + u' ' + MakerName + QStringLiteral(", ") +
                 MakerPlace
          << MakerWebSite;
  } else if (const qsizetype at = FinalMsg.indexOf(QLatin1String("\\n")); at >= 0) {
    // The literal is the two characters backslash and n, not a line break, hence at + 2 to step
    // over both. The first pair splits the text; a later one stays in the second line as it is.
    lines << FinalMsg.left(at) << FinalMsg.mid(at + 2);
  } else {
    lines << FinalMsg;
  }
  for (int i = 0; i < 10; ++i) lines << QString();
  return lines;
}

QString MarkedDataColorsText(const TInt4Array &Colors) {
  QStringList parts;
  // The order of the colours and the blank between them must stay as ReadMarkedDataColors in
  // bootstrap.cpp expects them, since it scans this text back at the next start.
  for (const int c : Colors) parts << ColorToHexStr(TColor(c));
  return parts.join(u' ');
}

void StoreMarkedDataColors() {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ColorMarkedData"),
              MarkedDataColorsText(MarkedDataColors));
}
