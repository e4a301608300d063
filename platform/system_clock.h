// The machine's clock for people: local date and time in DOS form, seconds since local
// midnight, and sleeping.
#pragma once
#include "platform/clock.h"

namespace platform {

class SystemClock : public Clock {
 public:
  std::string date() override;   // "MM-DD-YYYY"
  std::string time() override;   // "HH:MM:SS"
  double timer() override;       // seconds since local midnight, with fractions
  void sleep(double seconds) override;
};

}  // namespace platform
