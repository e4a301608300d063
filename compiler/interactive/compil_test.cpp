// compil on the headless machine: the work file and the device prompt, the progress line
// on row 1 from column 28, reports on the screen or in OUT.PRN, message 26, Esc, and the
// tables checked before any source is chosen.
#include "compiler/interactive/compil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/environment.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace compil {
namespace {

const std::filesystem::path kData = std::filesystem::path(DAVO_SOURCE_DIR) / "data";

class Compil : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("davo-compil-" + std::to_string(rd()));
    data_ = dir_ / "data";
    std::filesystem::create_directories(data_);
    for (auto& e : std::filesystem::directory_iterator(kData))
      std::filesystem::copy_file(e.path(), data_ / e.path().filename());
    machine_ = std::make_unique<platform::HeadlessPlatform>(dir_, data_);
  }
  void TearDown() override {
    machine_.reset();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string row(int r) { return machine_->p.screen.row_text(r); }
  std::string screen_text() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
  platform::Platform& p() { return machine_->p; }
  platform::HeadlessConsole& console() { return machine_->console; }
  std::string message(int k) {
    platform::Files files(data_, data_);
    return common::read_message_file(files)[k];
  }

  std::filesystem::path dir_, data_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

const char kDemo[] =
    "PROGRAM DEMO\nPROCEDURE TWICE(X->Y)\nY=2*X\nEND PROCEDURE\nBEGIN\nFOR I=1 TO 3\n"
    "TWICE(I->Z)\nPRINT(Z)\nEND FOR\nEND PROGRAM\n";

TEST_F(Compil, WorkFileOnTheScreenWritesTheProgramAndWaitsForAKey) {
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_text("\r");  // the device prompt: the screen
  console().push_key("a");    // read (and dropped) by the Esc poll of the first statement
  console().push_key("x");    // the key at the end
  run_compil(p());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "DEMO.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "temp.tmp"));
  // The progress line shows the last statement, from column 28 of row 1.
  EXPECT_EQ(row(1).substr(27, 45), " Compilazione del sorgente DEMO.r : istr. 10 ");
  EXPECT_NE(screen_text().find(message(25)), std::string::npos);
  EXPECT_THROW(p().wait_key(), platform::ScriptExhausted);  // the last key was used
}

TEST_F(Compil, ErrorsGoToOutPrnAndMessage26ToTheScreen) {
  write("davo.prj", "BAD\r\n");
  write("BAD.r", "PROGRAM X\nBEGIN\nA=b\nEND PROGRAM\n");
  console().push_text("out.prn\r");
  run_compil(p());  // no key awaited: the device is a file
  EXPECT_FALSE(std::filesystem::exists(dir_ / "BAD.BAS"));
  std::string report = read("OUT.PRN");
  EXPECT_EQ(report.substr(0, report.find("\r\n")), " 3 A=b");
  EXPECT_NE(report.find("Numero di errori: 2"), std::string::npos);
  EXPECT_NE(screen_text().find(message(26)), std::string::npos);
}

TEST_F(Compil, EscAbandonsWithoutOutput) {
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_text("OUT.PRN\r");
  console().push_key("\x1b");
  run_compil(p());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DEMO.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "temp.tmp"));
}

TEST_F(Compil, MissingTableIsMessageFourBeforeAnyPrompt) {
  std::filesystem::remove(data_ / "tavcomp.dat");
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_key("x");
  run_compil(p());
  EXPECT_NE(screen_text().find(message(4)), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DEMO.BAS"));
  EXPECT_EQ(p().screen.beep_count(), 1u);
}

TEST_F(Compil, MissingSourceIsMessageFive) {
  write("davo.prj", "NONE\r\n");
  console().push_text("\r");
  console().push_key("x");
  run_compil(p());
  EXPECT_NE(screen_text().find("Il file NONE.r non si pu"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "temp.tmp"));
}

// The chooser in a folder of 150 sources: the compile of the one picked (the last, by Left
// from the first) goes on as with a work file.
TEST_F(Compil, ChooserInALargeFolder) {
  machine_->commands.action = [this](const std::string& line) {
    if (line != "dir *.r /w > dd.tmp") return 1;
    std::string text;
    for (const std::string& l : platform::directory_listing(*p().files, "*.r", true))
      text += l + "\r\n";
    write("dd.tmp", text);
    return 0;
  };
  for (int i = 1; i <= 149; ++i) write("es" + std::to_string(100 + i) + ".r", kDemo);
  write("tabellina_del_3.r", kDemo);  // the last of the folder, its name cut in the list
  console().push_key(platform::key::ext(platform::key::kLeft));
  console().push_key("\r");
  console().push_text("\r");  // the device prompt: the screen
  console().push_key("a");    // read (and dropped) by the Esc poll of the first statement
  console().push_key("x");
  run_compil(p());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tabellina_del_3.BAS"));
  EXPECT_EQ(row(1).substr(27, 45), " Compilazione del sorgente tabellina_del_3.r ");
}

// A chooser that cannot list goes to the compile's own handler (message 3 with the error
// number, a key), not to the shell's notice.
TEST_F(Compil, AChooserThatCannotListEndsInTheCompilesHandler) {
  // The command processor writes no listing: dd.tmp cannot be opened (error 53).
  console().push_key("x");
  EXPECT_NO_THROW(run_compil(p()));
  std::string expected = message(3);
  expected.replace(expected.find('#'), 1, " 53");
  EXPECT_EQ(row(1).substr(0, expected.size()), expected);
  EXPECT_EQ(p().screen.beep_count(), 1u);
  EXPECT_FALSE(p().files->is_open(1));
  EXPECT_EQ(console().pending(), 0u);
}

}  // namespace
}  // namespace compil
