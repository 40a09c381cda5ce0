// The layout of the main window's menu: every command of the program in its place, by object name
// and caption key; the window decides which ones have a command yet.
#pragma once

#include <vector>

struct TMenuItemDef {
  const char *Name;                 // object name of the item; "-" is a separator
  const char *Caption;              // "BF_" caption key
  std::vector<TMenuItemDef> Items;  // a submenu when not empty
  bool FilledByWindow = false;      // a submenu whose items the window makes (Items empty)
  const char *Hint = nullptr;       // "BF_" key of the item's tool and status tip
};

const std::vector<TMenuItemDef> &MainMenuLayout();

// The tool buttons: object name, hint and the name of the menu item whose command
// it runs (nullptr when it has its own).
struct TToolButtonDef {
  const char *Name;
  const char *Hint;  // caption key of the tool tip
  const char *MenuItem;
};
const std::vector<TToolButtonDef> &ToolButtonLayout();
