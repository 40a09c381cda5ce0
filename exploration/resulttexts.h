// What the windows of one-way ANOVA, contingency, classifier metrics, distribution calculator and
// multicollinearity share in their texts: the translation hook of their logic files and the HTML
// page of a two-column results table.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The window's translator (a key without translation is its own text); an empty hook leaves
// keys as they are.
using TTextTr = std::function<QString(const QString &Key, const QStringList &Params)>;
QString TrText(const TTextTr &Tr, const QString &Key, const QStringList &Params = {});

// Label and value of one row of a results table.
using TResultRows = std::vector<std::pair<QString, QString>>;

// An HTML page holding one centred table, one row per entry
// ("<tr><td>label</td><td>value</td></tr>"); labels and values are escaped.
QString ResultTablePage(const TResultRows &Rows);
