// Consents asked once a run.
#include "scripting/library/runconsent.h"

#include "scripting/library/scriptstate.h"
#include "shell/scriptservice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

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
  std::vector<TRunConsent *> &all = Consents();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool TRunConsent::Allowed(const std::function<bool()> &Ask, QString &Why) {
  if (FState == TState::Unasked) {
    if (ScriptRunUnattended || !Ask)
      FState = TState::NoOneToAsk;
    else
      FState = Ask() ? TState::Allowed : TState::Refused;
  }
  if (FState == TState::Allowed) return true;
  Why = FState == TState::Refused ? FRefused : FNoOneToAsk;
  ScriptOut(QStringLiteral("*** ") + Why);
  ScriptAbortFlag = true;
  StopActiveScript();
  return false;
}

void TRunConsent::Reset() {
  FState = TState::Unasked;
}

void ResetRunConsents() {
  for (TRunConsent *c : Consents()) c->Reset();
}
