// Shared by the listings' tests: a folder in memory (or a temporary one on the disk, for a
// test that runs a program or changes the current folder), a key.dat of 80 words, line
// splitting of an output, and a console that records its pauses with the number of lines
// written.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "listings/listing_io.h"
#include "platform/memory_file_system.h"

namespace listings::testing_support {

// A program with an array, a FOR loop and an IF on one line: names and keywords for both
// listings, and blocks for the formatted one.
inline constexpr const char kDemo[] =
    "PROGRAM DEMO\n"
    "DIM A[10]\n"
    "BEGIN\n"
    "  FOR I=1 TO 10\n"
    "    A[I]=I*2 IF A[I]>5 THEN PRINT(A[I]) ELSE PRINT(0) END IF\n"
    "  END FOR\n"
    "END PROGRAM\n";


class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("davo-listings-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

// A folder on a memory file system of its own: Files(folder.disk(), folder.path()).
class MemoryFolder {
 public:
  MemoryFolder() { disk_.make_folder(path_); }
  const std::filesystem::path& path() const { return path_; }
  platform::MemoryFileSystem& disk() { return disk_; }
  void write(const std::string& name, const std::string& bytes) { disk_.put(path_ / name, bytes); }
  std::string read(const std::string& name) const {
    return disk_.contents(path_ / name).value_or("");
  }

 private:
  const std::filesystem::path path_ = "/davo-memory/listings";
  platform::MemoryFileSystem disk_;
};

// 80 keyword lines shaped like the installation's: statement words, then the words that
// also stand second, then operators and built-in functions with FRC( ASN( ACS( at 74..76.
inline std::vector<std::string> test_key_dat() {
  std::vector<std::string> k = {
      "PRINT(", "INPUT(", "READ(", "GET(", "CLOSE(", "OPEN(", "USING(", "DATA(", "SEEK(",
      "SWAP(", "PAUSE(", "SHELL(", "POKE(", "CALL(", "CHAIN(", "RANDOMIZE(", "FIELD(",
      "BEGIN", "REPEAT", "THEN", "ELSE", "OTHERWISE", "FORWARD", "RESTORE", "CLEAR", "PRINT",
      "DIM", "CONST", "UNTIL", "EXCEPTION", "EXIT",
      "END", "PROGRAM", "PROCEDURE", "FUNCTION", "IF", "WHILE", "CASE", "FOR",
      "TO", "STEP", "DO", "OF", "AND", "OR", "NOT", "MOD", "ABS(", "SIN(", "COS(", "TAN(",
      "ATN(", "EXP(", "LOG(", "SQR(", "INT(", "FIX(", "SGN(", "RND(", "LEN(", "LEFT$(",
      "RIGHT$(", "MID$(", "CHR$(", "ASC(", "STR$(", "VAL(", "INSTR(", "SPACE$(",
      "HEX$(", "OCT$(", "CINT(", "CSNG(", "FRC(", "ASN(", "ACS(", "STRING$(", "PEEK(", "EOF(",
      "TAB("};
  EXPECT_EQ(k.size(), 80u);
  EXPECT_EQ(k[73], "FRC(");
  return k;
}

inline std::string key_dat_text() {
  std::string text;
  for (auto& w : test_key_dat()) text += w + "\r\n";
  return text;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

// A device that is the screen (or not) and records "wait@N", "cls@N", "more@N", N being
// the number of lines written to `out` at that moment.
class RecordingConsole : public ListingConsole {
 public:
  RecordingConsole(bool screen, int lines) : screen_(screen), lines_(lines) {}
  bool screen_device() const override { return screen_; }
  int screen_lines() const override { return lines_; }
  void wait_key() override { events.push_back("wait@" + position()); }
  void clear_screen() override { events.push_back("cls@" + position()); }
  void show_more() override { events.push_back("more@" + position()); }
  bool escape_pressed() override { return ++polls == escape_at; }
  std::vector<std::string> events;
  StringOutput* out = nullptr;
  int polls = 0;
  int escape_at = -1;

 private:
  std::string position() const {
    int n = 0;
    if (out != nullptr)
      for (char c : out->out) n += c == '\n';
    return std::to_string(n);
  }
  bool screen_;
  int lines_;
};

}  // namespace listings::testing_support
