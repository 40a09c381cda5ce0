// Compensated (Kahan) summation accumulator.
#pragma once

#include <QObject>

class TKahanSum : public QObject {
  Q_OBJECT

 public:
  explicit TKahanSum(QObject *owner = nullptr);

  void Reset();
  // Adds ANumber, carrying the rounding error of the running sum into the next addition.
  void Add(double ANumber);
  double Sum() const { return FSum; }

 private:
  double FCps = 0;
  double FSum = 0;
};
