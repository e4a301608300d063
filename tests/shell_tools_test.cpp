// DAVO21's dispatch handing over to the tools it links: the listing tools take the menu
// item that started them (number 5 lists the program's own names, any other the keywords).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/environment.h"
#include "listings/format.h"
#include "listings/listing_cli.h"
#include "listings/listing_test_support.h"
#include "listings/xref.h"
#include "shell/commands.h"
#include "testsupport/headless_fixture.h"

namespace {

using listings::testing_support::kDemo;

class ShellHandsOver : public testsupport::HeadlessFixture {
 protected:
  void work_file(const std::string& name) { write_file("davo.prj", name + "\r\n"); }
  // The command-line listing of the same file in the same folder.
  std::string cli_format(const std::string& file) {
    std::ostringstream out, err;
    EXPECT_EQ(listings::run_listing_cli(listings::ListingMode::Format, file, *p().files, clock(), out, err), 0)
        << err.str();
    return out.str();
  }
};

// The shell hands over by the menu item: number 5 lists identifiers, any other keywords.
TEST_F(ShellHandsOver, ListingsByTheMenuItem) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  common::ToolHandlers tools;
  tools.xref = listings::run_xref;
  tools.format = listings::run_format;
  for (int item : {5, 4}) {
    shell::ShellState state;
    state.env = common::environment_setup(p());
    state.env.current_item = item;
    state.words = shell::split_words("xref");
    console().push_text("OUT.PRN\r");
    EXPECT_EQ(shell::dispatch(p(), state, tools), shell::Outcome::Restart);
    const std::string file = read_file("OUT.PRN");
    EXPECT_EQ(file.find("║ A[ ") != std::string::npos, item == 5) << item;
    EXPECT_EQ(file.find("║ BEGIN ") != std::string::npos, item != 5) << item;
  }
  shell::ShellState state;
  state.env = common::environment_setup(p());
  state.words = shell::split_words("format");
  console().push_text("OUT.PRN\r");
  EXPECT_EQ(shell::dispatch(p(), state, tools), shell::Outcome::Restart);
  EXPECT_EQ(read_file("OUT.PRN"), cli_format("DEMO.r"));
}

}  // namespace
