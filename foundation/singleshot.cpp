// The event loop's single-shot timer and the factory that tests replace.
#include "foundation/singleshot.h"

#include <QTimer>

#include <utility>

namespace {

class TEventLoopSingleShot : public TSingleShot {
 public:
  TEventLoopSingleShot() {
    FTimer.setSingleShot(true);
    // The lambda may hold this because FTimer is a member: the connection ends with the object.
    // OnTimeout is looked up when the timer fires, so it may be set after Start.
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimeout) OnTimeout();
    });
  }
  void Start(int Ms) override { FTimer.start(Ms); }
  void Stop() override { FTimer.stop(); }
  bool IsActive() const override { return FTimer.isActive(); }

 private:
  QTimer FTimer;
};

TSingleShotFactory &CurrentFactory() {
  // Built on first use, so the factory can be set during static initialisation.
  static TSingleShotFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<TSingleShot> NewSingleShot() {
  if (CurrentFactory()) return CurrentFactory()();
  return std::make_unique<TEventLoopSingleShot>();
}

void SetSingleShotFactory(TSingleShotFactory Factory) {
  CurrentFactory() = std::move(Factory);
}
