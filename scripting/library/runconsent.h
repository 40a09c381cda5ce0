// The user's consent to what a VrloPascal script's own rights do not cover (Python, reaching an
// FTP server): asked at the first need of a run, held for the rest of that run and forgotten at
// its end. A run that no one can be asked about is refused without a question.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class TRunConsent {
 public:
  // The texts of the two refusals: the user said No, or no one could be asked.
  TRunConsent(QString Refused, QString NoOneToAsk);
  ~TRunConsent();
  TRunConsent(const TRunConsent &) = delete;
  TRunConsent &operator=(const TRunConsent &) = delete;

  // True when the run may go on. Ask puts the question; it is asked at most once a run for each
  // Subject (what the question names, such as a host), and not at all when the run is unattended
  // or Ask is empty. Otherwise the run is stopped (as an abort), the refusal goes to the output
  // after "*** " and Why holds it.
  bool Allowed(const std::function<bool()> &Ask, QString &Why, const QString &Subject = {});
  void Reset();

 private:
  enum class TState { Unasked, Allowed, Refused, NoOneToAsk };
  QHash<QString, TState> FStates;
  QString FRefused, FNoOneToAsk;
};

// The end of a run: every consent is forgotten.
void ResetRunConsents();
