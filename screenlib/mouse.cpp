// The DOS mouse driver, emulated over the console: the console's has_mouse() stands for a
// driver behind the interrupt 33h vector, and its mouse() reports give the status in the
// driver's pixel units (8 per character cell), which mouse_status turns back into cells.
#include "screenlib/mouse.h"

namespace screenlib {
namespace {
constexpr int kPixelsPerCell = 8;
constexpr int kDriverInstalled = -1;  // AX after a successful reset
constexpr int kButtons = 3;
constexpr int kLeftBit = 1, kRightBit = 2, kMiddleBit = 4;

// What the driver does for one call (only reached when a driver is present).
void driver_interrupt(platform::Platform& p, int& ax, int& bx, int& cx, int& dx) {
  switch (ax) {
    case mouse_fn::kReset:
      ax = kDriverInstalled;
      bx = kButtons;
      break;
    case mouse_fn::kStatus: {
      platform::MouseState m = p.console->mouse();
      bx = (m.left ? kLeftBit : 0) | (m.right ? kRightBit : 0) | (m.middle ? kMiddleBit : 0);
      cx = (m.col - 1) * kPixelsPerCell;
      dx = (m.row - 1) * kPixelsPerCell;
      break;
    }
    default:  // show and hide: the terminal draws its own pointer
      break;
  }
}
}  // namespace

void mouse_call(platform::Platform& p, MouseDriver& driver, int& function, int& b, int& c,
                int& d) {
  if (!driver.tested) {
    driver.tested = true;
    // The interrupt vector test: no mouse in the terminal is an empty vector.
    if (!p.console->has_mouse()) {
      driver.present = false;
      return;
    }
    int ax = function, bx = b, cx = c, dx = d;
    driver_interrupt(p, ax, bx, cx, dx);
    driver.present = ax != 0;
    function = ax, b = bx, c = cx, d = dx;
    return;
  }
  if (!driver.present) return;
  driver_interrupt(p, function, b, c, d);
}

void mouse_reset(platform::Platform& p, MouseDriver& driver) {
  int ax = mouse_fn::kReset, bx = 0, cx = 0, dx = 0;
  mouse_call(p, driver, ax, bx, cx, dx);
}

void mouse_show(platform::Platform& p, MouseDriver& driver) {
  int ax = mouse_fn::kShow, bx = 0, cx = 0, dx = 0;
  mouse_call(p, driver, ax, bx, cx, dx);
}

void mouse_hide(platform::Platform& p, MouseDriver& driver) {
  int ax = mouse_fn::kHide, bx = 0, cx = 0, dx = 0;
  mouse_call(p, driver, ax, bx, cx, dx);
}

MouseStatus mouse_status(platform::Platform& p, MouseDriver& driver) {
  int ax = mouse_fn::kStatus, bx = 0, cx = 0, dx = 0;
  mouse_call(p, driver, ax, bx, cx, dx);
  MouseStatus s;
  s.row = dx / kPixelsPerCell + 1;
  s.col = cx / kPixelsPerCell + 1;
  s.left = (bx & kLeftBit) != 0;
  s.right = (bx & kRightBit) != 0;
  s.middle = (bx & kMiddleBit) != 0;
  return s;
}

}  // namespace screenlib
