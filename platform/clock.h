// The date and the time of day, as the programs see them, and waiting. The system clock for
// people; a settable clock for tests, whose sleep only advances it.
#pragma once
#include <string>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string date() = 0;   // DATE$: "MM-DD-YYYY"
  virtual std::string time() = 0;   // TIME$: "HH:MM:SS"
  virtual double timer() = 0;       // TIMER: seconds since midnight
  virtual void sleep(double seconds) = 0;
};

}  // namespace platform
