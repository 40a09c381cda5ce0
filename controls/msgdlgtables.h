// The message dialog's vocabulary: dialog types, button sets, modal results, and its built-in
// button captions and window titles in four languages.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

// Ordinals are the stored values: never reorder.
enum TMsgDlgType : int {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4
};
enum TMsgDlgBtn : int {
  mbYes = 0,
  mbNo = 1,
  mbOK = 2,
  mbCancel = 3,
  mbAbort = 4,
  mbRetry = 5,
  mbIgnore = 6,
  mbAll = 7,
  mbNoToAll = 8,
  mbYesToAll = 9,
  mbHelp = 10,
  mbClose = 11
};
inline constexpr int MsgDlgButtonKinds = 12;

// A set of buttons, bit n for TMsgDlgBtn n; bits above 11 are dropped.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) FBits |= 1u << b;
  }
  static constexpr TMsgDlgButtons FromBits(uint32_t bits) {
    TMsgDlgButtons set;
    set.FBits = bits & ((1u << MsgDlgButtonKinds) - 1);
    return set;
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (FBits >> b) & 1u; }
  constexpr int Count() const { return __builtin_popcount(FBits); }
  constexpr uint32_t Bits() const { return FBits; }

 private:
  uint32_t FBits = 0;
};

// Modal results of the dialog's buttons (mrOk ...) are declared with the base types.

// Row of the caption and title tables: 0 default, 1 English, 2 German, 3 French, 4 Spanish
// (the numbering of TLanguage). Read when a dialog is built; other values read as English.
inline uint8_t MsgDlgLanguage = 1;

// The button's object name ("Yes", "NoToAll", ...).
QString MsgDlgButtonName(TMsgDlgBtn b);
int MsgDlgButtonResult(TMsgDlgBtn b);
// The caption with its "&" accelerator mark, in the given language row.
QString MsgDlgButtonCaption(TMsgDlgBtn b, int languageRow);
// The window title of a type in the given language row; empty for mtCustom (it takes the
// application's title) and for values outside the table.
QString MsgDlgTitle(TMsgDlgType t, int languageRow);

// OK, else Yes, else Retry, when in the set.
std::optional<TMsgDlgBtn> MsgDlgDefaultButton(TMsgDlgButtons buttons);
// The button that answers Escape: Cancel, else No, else OK, when in the set.
std::optional<TMsgDlgBtn> MsgDlgCancelButton(TMsgDlgButtons buttons);
