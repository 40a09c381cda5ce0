// Compares texts as std::string, so that a failure message shows both texts.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#define EXPECT_TEXT(actual, expected) \
  EXPECT_EQ(QString(actual).toStdString(), QString(expected).toStdString())
