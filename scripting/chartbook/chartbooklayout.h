// Which parts of a chartbook page show for the three wishes chart, table and memo.
#pragma once

struct TChartbookLayout {
  bool Chart = false;
  bool ChartSplitter = false;
  bool Table = false;
  bool TableAtTop = false;  // the table docked at the top above the memo (with its splitter)
  bool Memo = false;
  bool Panel = false;  // the right-hand panel holding table and memo
  bool Tab = false;
};

TChartbookLayout ChartbookLayoutTable(bool CVis, bool TVis, bool MVis);
