// The system clock's forms, compared with the C library's own view of the local time.
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace platform {
namespace {

TEST(SystemClock, FormsAndAgreement) {
  SystemClock c;
  std::string d = c.date(), t = c.time();
  EXPECT_TRUE(std::regex_match(d, std::regex(R"((0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-\d{4})"))) << d;
  EXPECT_TRUE(std::regex_match(t, std::regex(R"(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])"))) << t;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  EXPECT_EQ(std::stoi(d.substr(6)), tm.tm_year + 1900);
  double timer = c.timer();
  double want = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  // The same second, or the next one (midnight aside).
  EXPECT_TRUE((timer >= want - 1 && timer < want + 2) || want > 86398) << timer << " " << want;
  EXPECT_GE(timer, 0);
  EXPECT_LT(timer, 86400);
}

}  // namespace
}  // namespace platform
