// Records the change events a container fires, in order.
#pragma once

#include <QObject>

#include <algorithm>
#include <string>

struct TEventLog {
  std::string events;
  int changes() const { return static_cast<int>(std::count(events.begin(), events.end(), 'C')); }

  // OnChange logs "C", OnResize "R".
  template <class Container>
  void Watch(Container &c) {
    c.OnChange = [this](QObject *) { events += 'C'; };
    if constexpr (requires { c.OnResize; }) c.OnResize = [this](QObject *) { events += 'R'; };
  }
};
