// Table rows of the tests carry a name; it names each test case.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Row>
std::string RowName(const testing::TestParamInfo<Row> &info) {
  return info.param.name;
}
