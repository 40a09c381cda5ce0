// Texts of a column that become one nominal value: an identifier keeps only the first 10
// characters of a text and does not tell capitals from small letters, so that readers that make
// texts nominal can say which texts merged.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataTable;

class TNominalMerges {
 public:
  TNominalMerges();
  ~TNominalMerges();

  // Text of column Col (from 1) was stored under the identifier Ord of that column.
  void Took(int Col, int Ord, const QString &Text);
  // Column Col holds no identifiers any more (it became a column of numbers).
  void Forget(int Col);
  // One remark a column in which different texts became one value, in column order, the column
  // named by its number and its name in T: the first two texts that merged and how many
  // different texts became how many values. Beyond MaxRemarks columns one remark counts the rest.
  QStringList Remarks(const TDataTable &T) const;

  static constexpr int MaxRemarks = 5;
  // The different merged texts counted in a column; beyond it the remark says "more than".
  static constexpr int MaxCounted = 100000;

 private:
  struct TColumn {
    std::vector<QString> First;  // by ordinal, the first text stored under it
    int Values = 0;
    QString A, B;          // the first two texts that merged
    QSet<QString> Others;  // texts other than their value's first text
  };
  std::vector<std::unique_ptr<TColumn>> FColumns;
};
