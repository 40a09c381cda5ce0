// Helpers of the container tests: an event recorder and quick access to vector values.
#pragma once

#include <QObject>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

// Records the change events a container fires, in order: OnChange "C", OnResize "R".
struct TEventLog {
  std::string events;

  template <class Container>
  void Watch(Container &c) {
    c.OnChange = [this](QObject *) { events += 'C'; };
    if constexpr (requires { c.OnResize; }) c.OnResize = [this](QObject *) { events += 'R'; };
  }
};

// Resizes v to the values and stores them without events.
template <class V>
void SetValues(V &v, std::initializer_list<double> values) {
  v.Resize(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v.Values()[i++] = static_cast<typename V::TElem>(x);
}

template <class V>
std::vector<double> ValuesOf(const V &v) {
  return std::vector<double>(v.Values(), v.Values() + v.NrOfElem());
}
