// The lists of recent files and favourites and the default class colours in the registry
// (groups "lastfiles", "favorites", "defclcolors" of the program's key).
#pragma once

#include <QString>

// RecentFiles from "lastfiles": "nfiles" entries "f001" ... (missing ones empty).
void LoadRecentFiles();
// The first 24 entries.
void StoreRecentFiles();
// Reloads, moves or inserts FileName at the top and stores.
void AddToRecentFiles(const QString &FileName);
// Reloads, drops FileName and stores.
void RemoveFromRecentFiles(const QString &FileName);

void LoadFavorites();
// The first 200 entries.
void StoreFavorites();
void AddToFavorites(const QString &FileName);

// The 128 class colours as "c000" ... "c127", 8 hexadecimal digits each.
void StoreDefaultClassColors();
// The built-in colours, then every stored non-empty value in place of its class.
void LoadDefaultClassColors();
