// Caption and title tables of the message dialog and its choice of default and cancel buttons.
#include "controls/msgdlgtables.h"

#include <array>

namespace {

// Looks up button and title texts by enum value and language row, and picks the buttons that act
// as default and as cancel. Both tables are indexed directly by TMsgDlgBtn and TMsgDlgType, so
// their rows must keep the order of those enums. Language rows pass through ValidRow first; a
// button value is not checked and must lie in mbYes..mbClose.
constexpr int LanguageRows = 5;

struct TButtonKind {
  const char16_t *Name;
  int Result;
  std::array<const char16_t *, LanguageRows> Captions;  // rows 0 and 1 are the same
};

// A new button needs its row here as well as a higher MsgDlgButtonKinds: a missing row still
// compiles and leaves null texts.
const std::array<TButtonKind, MsgDlgButtonKinds> ButtonKinds = {{
    {u"Yes", mrYes, {u"&Yes", u"&Yes", u"&Ja", u"&Oui", u"&Si"}},
    {u"No", mrNo, {u"&No", u"&No", u"&Nein", u"&Non", u"&Non"}},
    {u"OK", mrOk, {u"OK", u"OK", u"OK", u"OK", u"OK"}},
    {u"Cancel", mrCancel, {u"Cancel", u"Cancel", u"Abbruch", u"Annuler", u"Cancelar"}},
    {u"Abort", mrAbort, {u"&Abort", u"&Abort", u"&Abbruch", u"&Abandonner", u"&Abortar"}},
    {u"Retry", mrRetry, {u"&Retry", u"&Retry", u"&Wiederholen", u"&Repeter", u"&Retry"}},
    {u"Ignore", mrIgnore, {u"&Ignore", u"&Ignore", u"&Ignorieren", u"&Ignorer", u"&Ignore"}},
    {u"All", mrAll, {u"&All", u"&All", u"&Alle", u"&Tout", u"&All"}},
    {u"NoToAll",
     mrNoToAll,
     {u"N&o to All", u"N&o to All", u"N&ein zu Allen", u"N&on par Tout", u"N&o to All"}},
    {u"YesToAll",
     mrYesToAll,
     {u"Yes to &All", u"Yes to &All", u"Ja zu &Allen", u"Oui par &Tout", u"Yes to &All"}},
    {u"Help", mrNone, {u"&Help", u"&Help", u"&Hilfe", u"&Aide", u"&Help"}},
    {u"Close", mrClose, {u"&Close", u"&Close", u"&Schließen", u"&Close", u"&Close"}},
}};

// One row each for mtWarning to mtConfirmation. mtCustom has none, so MsgDlgTitle returns before
// indexing.
const std::array<std::array<const char16_t *, LanguageRows>, 4> Titles = {{
    {u"Warning", u"Warning", u"Warnung", u"Warning", u"Warning"},
    {u"Error", u"Error", u"Fehler", u"Faute", u"Error"},
    {u"Information", u"Information", u"Information", u"Information", u"Information"},
    {u"Confirm", u"Confirm", u"Bestätigung", u"Confirmer", u"Confirm"},
}};

int ValidRow(int languageRow) {
  // Row 1 is English, so -1 or 5 reads as English instead of running past the table.
  return languageRow >= 0 && languageRow < LanguageRows ? languageRow : 1;
}

std::optional<TMsgDlgBtn> FirstIn(TMsgDlgButtons buttons,
                                  std::initializer_list<TMsgDlgBtn> candidates) {
  // The order of the candidates decides, not the button values: Cancel (3) is preferred to No (1)
  // for Escape.
  for (TMsgDlgBtn b : candidates)
    if (buttons.Contains(b)) return b;
  return std::nullopt;
}

}  // namespace

QString MsgDlgButtonName(TMsgDlgBtn b) {
  return QString::fromUtf16(ButtonKinds[b].Name);
}

int MsgDlgButtonResult(TMsgDlgBtn b) {
  return ButtonKinds[b].Result;
}

QString MsgDlgButtonCaption(TMsgDlgBtn b, int languageRow) {
  return QString::fromUtf16(ButtonKinds[b].Captions[ValidRow(languageRow)]);
}

QString MsgDlgTitle(TMsgDlgType t, int languageRow) {
  if (t < mtWarning || t >= mtCustom) return {};
  return QString::fromUtf16(Titles[t][ValidRow(languageRow)]);
}

std::optional<TMsgDlgBtn> MsgDlgDefaultButton(TMsgDlgButtons buttons) {
  // Abort, Retry and Ignore together give Retry here, but no cancel button at all, so callers must
  // handle an empty result.
  return FirstIn(buttons, {mbOK, mbYes, mbRetry});
}

std::optional<TMsgDlgBtn> MsgDlgCancelButton(TMsgDlgButtons buttons) {
  // A dialog with OK alone gets OK from both functions, so Enter and Escape share that button.
  return FirstIn(buttons, {mbCancel, mbNo, mbOK});
}
