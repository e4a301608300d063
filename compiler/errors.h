// Compile errors and the fatal path. A compile error is reported on the report channel
// with the statement, a caret and message e+7, counted, and the compile goes on; a fatal
// failure ends the compile at once.
#pragma once
#include <string>

#include "compiler/compiler_state.h"
#include "platform/text.h"
#include "platform/basic_error.h"

namespace compiler {

// Reports compile error e for the current statement, with s.error_column and
// s.error_detail as set before the call; both return to their defaults (1, "").
// Error 2 is the fatal layout error: it also stops the walk (s.walk_stopped).
void report_error(CompilerState& s, int e);
// The same, setting the column and the detail first.
void report_error(CompilerState& s, int e, int column, const std::string& detail = {});

// What a failure of the compiler itself throws: a BasicError, so that the driver catches
// it together with the failures of the file layer.
class FatalCompileError : public platform::BasicError {
 public:
  explicit FatalCompileError(int number) : platform::BasicError(number) {}
};

// A capacity without an explicit check overflowed (or another run-time failure happened
// during the compile): ends the compile through the fatal path with the BASIC error
// number (9 for a table or list that overflows).
[[noreturn]] void fatal_runtime(int basic_error_number);

// Message k of the message table ("" when k is out of range).
const std::string& message(const CompilerState& s, int k);
// Values go into messages through platform::replace_char (platform/text.h).
// The decimal text of n as BASIC's STR$ writes it: a leading blank when not negative.
std::string str_number(long long n);

// Printed reports per statement and per compile; beyond them errors are only counted.
constexpr int kReportsPerStatement = 20;
constexpr int kReportsPerCompile = 1000;

}  // namespace compiler
