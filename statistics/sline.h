// TSLine: a straight line A*x + B*y + C = 0 with constructions, intersections and clipping.
#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

// Derives from the standard exception directly, not from EQKTError.
class EQKTSLineError : public std::runtime_error {
 public:
  explicit EQKTSLineError(const QString &msg)
      : std::runtime_error(msg.toStdString()), FMessage(msg) {}
  const QString &Message() const { return FMessage; }

 private:
  QString FMessage;
};

class TSLine : public QObject {
  Q_OBJECT

 public:
  // The x axis: A = 0, B = 1, C = 0.
  explicit TSLine(QObject *owner = nullptr);

  double ParA() const { return FParA; }
  double ParB() const { return FParB; }
  double ParC() const { return FParC; }
  // A and B must not both become 0: EQKTSLineError, the line unchanged.
  void SetParA(double value);
  void SetParB(double value);
  void SetParC(double value) { FParC = value; }
  // When set, CalcX and CalcY divide by 1e-100 instead of raising for a zero divisor.
  bool SubstituteInf() const { return FSubstInf; }
  void SetSubstituteInf(bool value) { FSubstInf = value; }

  // False and no change when the points coincide.
  bool LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y);
  // Angle in radians from the x axis.
  void LineThroughPoint(double px, double py, double angle);
  // y = k*x + d.
  void LineFromSlopeIcpt(double k, double d);
  void NormalLine(double px, double py, const TSLine &OtherLine);
  void ParallelLine(double px, double py, const TSLine &OtherLine);

  // False, x and y untouched, for parallel or equal lines.
  bool InterSection(const TSLine &OtherLine, double &x, double &y) const;
  // 0 .. pi/2.
  double AngleBetweenLines(const TSLine &OtherLine) const;
  // Signed: positive on the side into which (A, B) points.
  double Distance(double px, double py) const;
  double CalcX(double y) const;
  double CalcY(double x) const;
  // EQKTSLineError for B = 0.
  void CalcKDForm(double &k, double &d) const;
  double Slope() const;
  double Intercept() const;
  // Angle of the direction vector (B, -A) in [0, 2*pi).
  double Direction() const;
  // Crossings of the line with the border of the box (lower left, upper right); the first two
  // distinct ones go to (x1, y1) and (x2, y2), a single one to both. False when none.
  bool ClipBox(double bllx, double blly, double burx, double bury, double &x1, double &y1,
               double &x2, double &y2);

 private:
  [[noreturn]] static void Fail(const char *msg);
  // numerator / divisor; a zero divisor raises msg, or becomes 1e-100 with SubstituteInf.
  double Solve(double numerator, double divisor, const char *msg) const;

  double FParA = 0;
  double FParB = 1;
  double FParC = 0;
  bool FSubstInf = false;
};
