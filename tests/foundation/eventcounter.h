// Counts the OnChange events of an object and checks that each names that object as sender.
#pragma once

#include <QObject>

#include <gtest/gtest.h>

template <class T>
struct EventCounter {
  explicit EventCounter(T &obj) {
    obj.OnChange = [this, &obj](QObject *sender) {
      EXPECT_EQ(sender, &obj);
      ++count;
    };
  }
  int count = 0;
};
