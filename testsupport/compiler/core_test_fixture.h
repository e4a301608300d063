// A compiler state with the installation's real key.dat, tavcomp.dat and davo.msg loaded,
// and a host that keeps the report lines, for the tests of the lexical checks, the layout
// checks and the error reports. The host is also that of compile_for_test() and of the
// structure fixture.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_host.h"
#include "compiler/compiler_state.h"
#include "compiler/tables.h"
#include "platform/files.h"
#include "testsupport/compiler/compile_for_test.h"

namespace compiler::testing {

class RecordingHost : public CompileHost {
 public:
  void report_line(const std::string& line) override { lines.push_back(line); }
  void screen_text(const std::string& text, bool line_end) override {
    screen += text + (line_end ? "\n" : "");
  }
  void located(const std::string& file, int line, int column,
               const std::string& message) override {
    locations.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        ": " + message);
  }
  std::vector<std::string> lines;
  std::vector<std::string> locations;
  std::string screen;
};

// A fresh state as the walk sees it: tables and messages loaded, the preset functions in
// the function table, one statement in slot i.
struct CoreFixture {
  CoreFixture() {
    platform::Files files(data_folder(), data_folder());
    state = std::make_unique<CompilerState>();
    load_tables(state->language, files);
    state->messages = read_messages(files);
    state->host = &host;
    state->funcs[1] = "FRC(";
    state->funcs[2] = "ASN(";
    state->funcs[3] = "ACS(";
    state->func_count = 3;
    state->field_last = -1;
  }
  CompilerState& put(const std::string& statement, int i = 1) {
    state->i = i;
    if (state->n < i) state->n = i;
    state->src[i] = statement;
    state->reported = statement;
    return *state;
  }
  std::vector<std::string> tokens() const {
    return {state->tokens.begin() + 1, state->tokens.begin() + 1 + state->token_count};
  }
  std::unique_ptr<CompilerState> state;
  RecordingHost host;
};

}  // namespace compiler::testing
