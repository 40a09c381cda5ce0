// Consents asked once a run.
#include "scripting/library/runconsent.h"

#include "scripting/library/scriptstate.h"
#include "shell/scriptservice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The list is built at its first use, so a consent defined as a global in any file can register
// itself whatever the order of initialization.
std::vector<TRunConsent *> &Consents() {
  static std::vector<TRunConsent *> all;
  return all;
}

}  // namespace

TRunConsent::TRunConsent(QString Refused, QString NoOneToAsk)
    : FRefused(std::move(Refused)), FNoOneToAsk(std::move(NoOneToAsk)) {
  Consents().push_back(this);
}

TRunConsent::~TRunConsent() {
  // Takes the consent off the list, or ResetRunConsents would call through a dangling pointer.
  std::vector<TRunConsent *> &all = Consents();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool TRunConsent::Allowed(const std::function<bool()> &Ask, QString &Why, const QString &Subject) {
  TState state = FStates.value(Subject, TState::Unasked);
  if (state == TState::Unasked) {
    if (ScriptRunUnattended || !Ask)
      state = TState::NoOneToAsk;
    else
      state = Ask() ? TState::Allowed : TState::Refused;
    // Refusals are kept too, so a later call for the same Subject stops the run again without a
    // new question.
    FStates.insert(Subject, state);
  }
  if (state == TState::Allowed) return true;
  Why = state == TState::Refused ? FRefused : FNoOneToAsk;
  ScriptOut(QStringLiteral("*** ") + Why);
  ScriptAbortFlag = true;
  StopActiveScript();
  return false;
}

// Drops the answers for all subjects; the next call to Allowed asks afresh.
void TRunConsent::Reset() {
  FStates.clear();
}

void ResetRunConsents() {
  for (TRunConsent *c : Consents()) c->Reset();
}
