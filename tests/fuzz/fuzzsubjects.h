// Small prefilled targets for the readers, their snapshots (equal snapshots, equal contents) and
// the change events a container fires while a reader works on it.
#pragma once

#include "fuzzharness.h"

#include <QByteArray>
#include <QObject>

#include <string>

class TDataTable;
class TIntMatrix;
class TMat3D;
class TMat4D;
class TMatrix;
class TVector;

// Cells numbered by position, none 0, so that every cell shows in a snapshot.
void FillSample(TMatrix &m);
void FillSample(TIntMatrix &m);
void FillSample(TVector &v);
void FillSample(TMat3D &m);
void FillSample(TMat4D &m);
void FillSample(TDataTable &t);

QByteArray Snapshot(const TMatrix &m);
QByteArray Snapshot(const TIntMatrix &m);
QByteArray Snapshot(const TVector &v);
QByteArray Snapshot(const TMat3D &m);
QByteArray Snapshot(const TMat4D &m);
QByteArray Snapshot(const TDataTable &t);

// Counts OnChange and OnResize of a container from its construction on.
template <class M>
struct TEventCount {
  explicit TEventCount(M &m) {
    m.OnChange = [this](QObject *) { ++Fired; };
    if constexpr (requires { m.OnResize; }) m.OnResize = [this](QObject *) { ++Fired; };
  }
  int Fired = 0;
};

// Runs read(m) -> success on a prefilled container under the contract; the containers' readers
// promise that a failure without a change event leaves the container as it was.
template <class M, class Read>
void ReadContainer(const std::string &what, Read &&read) {
  M m;
  FillSample(m);
  const QByteArray before = Snapshot(m);
  TEventCount<M> events(m);
  bool ok = true;
  CheckedRead(what, [&] { ok = read(m); });
  if (!ok && events.Fired == 0) ExpectUnchanged(before, Snapshot(m), what);
}
