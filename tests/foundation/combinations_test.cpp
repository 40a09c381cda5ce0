/*
 * Steps through combinations with NextCombination, compares the visited order with the listings in
 * combinations.txt, and probes the top of the byte range. A combination is a byte array with k in
 * element 0 and its ascending members in elements 1 to k; Elements drops the count before
 * comparing.
 */
#include "foundation/combinations.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TComb = std::vector<int>;

struct TListing {
  int N = 0, k = 0;
  std::vector<TComb> combs;
};

// The blocks "# N k" of combinations.txt, each followed by its combinations in order.
std::vector<TListing> ReadListings() {
  QFile f((VareloTestData() + QStringLiteral("/combinations.txt")));
  // A failed open does not end the run here: the list comes back empty and the size assertion in
  // the test stops it.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<TListing> listings;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QList<QByteArray> items = line.simplified().split(' ');
    if (line.startsWith('#')) {
      listings.push_back({items[1].toInt(), items[2].toInt(), {}});
    } else if (!line.isEmpty()) {
      TComb c;
      for (const QByteArray &item : items) c.push_back(item.toInt());
      listings.back().combs.push_back(c);
    }
  }
  return listings;
}

TComb Elements(const std::vector<uint8_t> &comb) {
  return TComb(comb.begin() + 1, comb.end());
}

}  // namespace

TEST(NextCombination, FollowsItertoolsOrder) {
  const std::vector<TListing> listings = ReadListings();
  ASSERT_EQ(listings.size(), 6u);
  for (const TListing &l : listings) {
    std::vector<uint8_t> comb(size_t(l.k) + 1);
    comb[0] = uint8_t(l.k);
    for (int i = 1; i <= l.k; ++i) comb[i] = uint8_t(i);
    // The starting set 1..k is entered by hand, because NextCombination only yields successors.
    std::vector<TComb> visited{Elements(comb)};
    while (NextCombination(comb.data(), l.N)) visited.push_back(Elements(comb));
    EXPECT_EQ(visited, l.combs) << "N " << l.N << " k " << l.k;
    EXPECT_EQ(Elements(comb), l.combs.back()) << "the last combination stays";
  }
}

TEST(NextCombination, LargestSetsStayInBytes) {
  std::vector<uint8_t> comb = {2, 254, 255};
  EXPECT_FALSE(NextCombination(comb.data(), 255));
  comb = {1, 254};
  EXPECT_TRUE(NextCombination(comb.data(), 255));
  EXPECT_EQ(comb[1], 255);
  // 254 and 255 are at their limits, so 1 rises to 2 and the others restart at 3 and 4.
  comb = {3, 1, 254, 255};
  EXPECT_TRUE(NextCombination(comb.data(), 255));
  EXPECT_EQ(Elements(comb), (TComb{2, 3, 4}));
}
