// The list the nominal identifier editor works on: the 151 identifiers of one column in code
// order, "(undefined)" standing for an empty one, and moving one of them to another place.
#pragma once

#include <QStringList>

class TDataTable;

inline const QString UndefinedID = QStringLiteral("(undefined)");

// Codes 0..150 of the column, "(undefined)" for an empty identifier.
QStringList NominalIDList(const TDataTable &Data, int Col);
// Stores the list as the column's identifiers, "(undefined)" and blank texts as empty ones.
void StoreNominalIDList(TDataTable &Data, int Col, const QStringList &IDs);
// An identifier edited to blanks only becomes "(undefined)".
QString EditedNominalID(const QString &Text);
// The entry at From (0-based) moved into the gap before Gap (0..size); the others keep their
// order and every entry takes the code of its new place.
void MoveNominalID(QStringList &IDs, int From, int Gap);
