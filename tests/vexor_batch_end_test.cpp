// VEXOR --batch ended from outside, as a grading script's `timeout` or a Ctrl-C ends it, and
// by its own --timeout: the interpreter (running an endless loop at full speed) goes with
// it, its temporary folder is removed, and the status says what happened. Real processes:
// the built VEXOR and pcbasic (skipped when missing).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/process.h"
#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kVexor;
using tmux_harness::run_output;
using tmux_harness::write_file;

class VexorBatchEnd : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!fs::exists(kVexor)) GTEST_SKIP() << kVexor << " is not built";
    if (run_output("command -v pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
    make_folder("vexor_batch_end", {});
    fs::create_directories(dir_ / "tmp");
    name_ = "E" + std::to_string(::getpid() % 100000) + ".BAS";
    write_file(dir_ / name_, "10 PRINT \"GIRO\"\r\n20 GOTO 20\r\n");
  }
  bool interpreter_running() {
    const std::string pattern = "[" + name_.substr(0, 1) + "]" + name_.substr(1);
    return !run_output("pgrep -f 'pcbasic " + pattern + "'").empty();
  }
  // Waits up to `ms` for the interpreter to be (or not be) there.
  bool wait_interpreter(bool running, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (interpreter_running() != running && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return interpreter_running() == running;
  }
  bool temp_folder_left() { return !fs::is_empty(dir_ / "tmp"); }
  void start(platform::Process& vexor, const std::vector<std::string>& extra = {}) {
    platform::ProcessSpec spec;
    spec.argv = {kVexor.string(), "--batch", name_};
    spec.argv.insert(spec.argv.end(), extra.begin(), extra.end());
    spec.cwd = dir_;
    spec.env_set = {"TMPDIR=" + (dir_ / "tmp").string()};
    spec.stdin_fd = platform::kNullDevice;
    spec.stdout_fd = platform::kNullDevice;
    spec.stderr_fd = platform::kNullDevice;
    ASSERT_EQ(vexor.start(spec), 0);
  }
  std::string name_;
};

TEST_F(VexorBatchEnd, TermAndIntEndTheWholeRun) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    platform::Process vexor;
    start(vexor);
    ASSERT_TRUE(wait_interpreter(true, 20000)) << "signal " << sig;
    EXPECT_TRUE(temp_folder_left());
    vexor.signal(sig);
    platform::ExitStatus status = vexor.wait();
    EXPECT_EQ(status.value(), 128 + sig) << "signal " << sig;
    EXPECT_TRUE(wait_interpreter(false, 2000)) << "signal " << sig << ": the interpreter runs on";
    EXPECT_FALSE(temp_folder_left()) << "signal " << sig;
  }
}

TEST_F(VexorBatchEnd, TimeoutEndsTheWholeRun) {
  platform::Process vexor;
  start(vexor, {"--timeout=1.5"});
  ASSERT_TRUE(wait_interpreter(true, 20000));
  platform::ExitStatus status = vexor.wait();
  EXPECT_EQ(status.value(), 124);
  EXPECT_TRUE(wait_interpreter(false, 2000)) << "the interpreter runs on";
  EXPECT_FALSE(temp_folder_left());
}

}  // namespace
