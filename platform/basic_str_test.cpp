// Tables of STR$ forms: single and double precision, fixed and exponent forms.
#include "platform/basic_str.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checked against the interpreter's own STR$ (pcbasic 2.0.5). Its own arithmetic differs in
// the last digit for some quotients (its 2#/3# prints .6666666666666667, its 1/3 .3333334):
// the tables give the exact values, so only the format is compared.
TEST(BasicStr, SinglePrecisionTable) {
  struct Case { double v; const char* s; } cases[] = {
      {0, " 0"}, {1, " 1"}, {-1, "-1"}, {.5, " .5"}, {-.25, "-.25"},
      {1.0 / 3, " .3333333"}, {123456789, " 1.234568E+08"}, {1e-5, " .00001"},
      {2.5e10, " 2.5E+10"}, {100000, " 100000"}, {1e7, " 1E+07"}, {9999999, " 9999999"},
      {1234567.8, " 1234568"}, {.01, " .01"}, {1.234568e-5, " 1.234568E-05"},
      {1e-7, " .0000001"}, {12345678, " 1.234568E+07"}, {1e16, " 1E+16"}, {1e-10, " 1E-10"},
      {-1e7, "-1E+07"}, {.1234567, " .1234567"}, {999999.9, " 999999.9"}, {65535, " 65535"},
      {-.001, "-.001"}, {1e-38, " 1E-38"}, {1.5e-3, " .0015"},
  };
  for (auto& c : cases) EXPECT_EQ(basic_str(c.v), c.s) << c.v;
}

TEST(BasicStr, DoublePrecisionTable) {
  struct Case { double v; const char* s; } cases[] = {
      {1.0 / 3, " .3333333333333333"}, {2.0 / 3, " .6666666666666666"}, {1e16, " 1D+16"},
      {123456789012345.0, " 123456789012345"}, {1e-5, " .00001"}, {.1, " .1"}, {1e17, " 1D+17"},
      {-2.5, "-2.5"},
  };
  for (auto& c : cases) EXPECT_EQ(basic_str(c.v, true), c.s) << c.v;
}

}  // namespace
}  // namespace platform
