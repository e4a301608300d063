// Tests of the emulated mouse driver: the driver test, the status arithmetic, and the
// pause and line read of the library.
#include "screenlib/mouse.h"

#include <gtest/gtest.h>

#include "screenlib/waits.h"
#include "testsupport/headless_fixture.h"

namespace screenlib {
namespace {

using MouseTest = testsupport::HeadlessFixture;

TEST_F(MouseTest, NoDriverMeansNothingHappensAndTheTestIsMadeOnce) {
  console().set_mouse_present(false);
  MouseDriver d;
  mouse_reset(p(), d);
  EXPECT_TRUE(d.tested);
  EXPECT_FALSE(d.present);
  console().set_mouse_present(true);  // too late: the test is made once a run
  console().push_mouse({5, 9, true, true, true});
  MouseStatus s = mouse_status(p(), d);
  EXPECT_FALSE(s.left || s.right || s.middle);
  EXPECT_EQ(console().pending(), 1u);  // the driver never read the mouse
  int ax = mouse_fn::kReset, bx = 11, cx = 22, dx = 33;
  mouse_call(p(), d, ax, bx, cx, dx);
  EXPECT_EQ(ax, mouse_fn::kReset);
  EXPECT_EQ(bx, 11);
}

TEST_F(MouseTest, StatusInCharacterCells) {
  console().set_mouse_present(true);
  MouseDriver d;
  int ax = mouse_fn::kReset, bx = 0, cx = 0, dx = 0;
  mouse_call(p(), d, ax, bx, cx, dx);
  EXPECT_TRUE(d.present);
  EXPECT_NE(ax, 0);
  struct Case {
    platform::MouseState in;
    int bx, cx, dx;
  } cases[] = {
      {{1, 1, false, false, false}, 0, 0, 0},
      {{1, 1, true, false, false}, 1, 0, 0},
      {{25, 80, false, true, false}, 2, 79 * 8, 24 * 8},
      {{12, 40, true, false, true}, 5, 39 * 8, 11 * 8},
  };
  for (const Case& c : cases) {
    console().push_mouse(c.in);
    int fax = mouse_fn::kStatus, fbx = 0, fcx = 0, fdx = 0;
    mouse_call(p(), d, fax, fbx, fcx, fdx);
    EXPECT_EQ(fbx, c.bx);
    EXPECT_EQ(fcx, c.cx);
    EXPECT_EQ(fdx, c.dx);
    console().push_mouse(c.in);
    MouseStatus s = mouse_status(p(), d);
    EXPECT_EQ(s.row, c.in.row);
    EXPECT_EQ(s.col, c.in.col);
    EXPECT_EQ(s.left, c.in.left);
    EXPECT_EQ(s.right, c.in.right);
    EXPECT_EQ(s.middle, c.in.middle);
  }
}

TEST_F(MouseTest, PauseWaitsOnThePlatformClockAcrossMidnight) {
  clock().set(100.0);
  pause(p(), 0.1);
  EXPECT_GE(clock().timer(), 100.1 - 1e-9);
  EXPECT_LT(clock().timer(), 100.2);
  clock().set(86399.95);
  pause(p(), 0.1);  // TIMER passes midnight: the wait ends after 0.1 s all the same
  double t = clock().timer();
  EXPECT_TRUE(t >= 86400.05 - 1e-9 || (t >= 0.05 - 1e-9 && t < 1)) << t;
}

TEST_F(MouseTest, ReadFieldIsBounded) {
  screen().locate(11, 57);
  console().push_text("abcdefghijklmnopqrstuvwxyz");
  console().push_key("\b");
  console().push_key(platform::key::ext(platform::key::kLeft));
  console().push_key("\r");
  EXPECT_EQ(read_field(p(), 20), "abcdefghijklmnopqrs");
  EXPECT_EQ(text(11, 57, 77), "abcdefghijklmnopqrs  ");
  console().push_text("xyz");
  console().push_key("\x1b");
  console().push_text("q\r");
  screen().locate(11, 57);
  EXPECT_EQ(read_field(p(), 20), "q");
  EXPECT_EQ(text(11, 57, 59), "q  ");  // Esc blanked what was typed
}

}  // namespace
}  // namespace screenlib
