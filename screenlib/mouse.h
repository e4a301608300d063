// The mouse routines of the screen library: a small emulation of the DOS mouse driver
// (interrupt 33h: reset, show, hide, status) over the console's mouse reports, with the
// driver test made once per run. Without a mouse in the terminal there is no driver.
#pragma once

#include "platform/platform.h"

namespace screenlib {

// Driver functions (AX on entry).
namespace mouse_fn {
constexpr int kReset = 0, kShow = 1, kHide = 2, kStatus = 3;
}

// What the library knows of the driver; one per run (DAVO21 makes a fresh one at every
// restart, so the test is made again then).
struct MouseDriver {
  bool tested = false;
  bool present = false;
};

// The mouse call: function, b, c, d go in as AX, BX, CX, DX and come back as the driver
// leaves them. The first call of a run makes the driver test; without a driver the call
// changes nothing.
void mouse_call(platform::Platform& p, MouseDriver& driver, int& function, int& b, int& c,
                int& d);

void mouse_reset(platform::Platform& p, MouseDriver& driver);
void mouse_show(platform::Platform& p, MouseDriver& driver);
void mouse_hide(platform::Platform& p, MouseDriver& driver);

struct MouseStatus {
  int row = 1, col = 1;  // character cell, from 1; meaningless without a driver
  bool left = false, right = false, middle = false;
};
// Function 3, turned into a character cell: row = DX / 8 + 1, column = CX / 8 + 1.
MouseStatus mouse_status(platform::Platform& p, MouseDriver& driver);

}  // namespace screenlib
