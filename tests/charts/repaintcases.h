// Property writes of a control, each done twice with the same value, against the repaints they
// ask for: one when only a change repaints, two when every write does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct TRepaintCase {
  const char *name;
  std::function<void()> write;
  int repaints;
};

// Repaints counts the control's repaint requests.
inline void ExpectRepaints(int &Repaints, const std::vector<TRepaintCase> &Cases) {
  for (const TRepaintCase &t : Cases) {
    Repaints = 0;
    t.write();
    t.write();
    EXPECT_EQ(Repaints, t.repaints) << t.name;
  }
}
