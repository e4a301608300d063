// Helpers for the golden tests of the translators: whole DAVO programs are compiled with
// compile_for_test(), and the tests compare the exact BASIC file and the exact error reports,
// built here from the installation's message file.
#pragma once
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testsupport/compiler/compile_for_test.h"

namespace compiler::testing {

// The line the PROGRAM statement becomes (before any ":GOTO" over the procedures).
inline const std::string kProgramHeader =
    "MACHINE$=\"PCIBM\":DEF FNFRC(X)=-(X>=0)*(X-INT(X))-(X<0)*(X-1-INT(X))"
    ":DEF FNASN(X)=2*ATN(X/(1+SQR(1-X*X))):DEF FNACS(X)=2*ATN(1)-FNASN(X)";

// Message k of davo.msg (its lines that do not begin with ";", counted from 0).
inline std::string msg(int k) {
  std::ifstream in(data_folder() / "davo.msg");
  std::string line;
  int n = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    if (++n == k) return line;
  }
  return "<no message " + std::to_string(k) + ">";
}

// The three report lines of compile error e for statement n.
inline std::string error_report(int n, const std::string& statement, int e, int column = 1,
                                const std::string& detail = {}) {
  const std::string digits = std::to_string(n);
  return " " + digits + " " + statement + "\n" +
         std::string(digits.size() + 1 + column, ' ') + "^\n" + msg(e + 7) + detail + "\n";
}

// The error reports of a compile: the report channel up to the summary.
inline std::string errors_of(const TestCompile& r) {
  const size_t summary = r.report.find("\n" + msg(23) + "\n");
  return summary == std::string::npos ? r.report : r.report.substr(0, summary);
}

// The source text of a program written one statement per line.
inline std::string lines(const std::vector<std::string>& statements) {
  std::string text;
  for (const std::string& st : statements) text += st + "\n";
  return text;
}

// A whole .BAS file for a program of n statements: the start line, the given lines (each
// already carrying its line number) and the run-time error line, all ended by CR LF.
inline std::string bas(int n, const std::vector<std::string>& numbered) {
  std::string text = "0CLEAR ,,2048:ON ERROR GOTO " + std::to_string(n + 1) + "\r\n";
  for (const std::string& line : numbered) text += line + "\r\n";
  text += std::to_string(n + 1) + "PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO " +
          std::to_string(n) + "\r\n";
  return text;
}

// The source text of PROGRAM P, BEGIN, the given statements and END PROGRAM: the body's
// first statement is statement 3.
inline std::string main_program(const std::vector<std::string>& body) {
  std::vector<std::string> source{"PROGRAM P", "BEGIN"};
  source.insert(source.end(), body.begin(), body.end());
  source.push_back("END PROGRAM");
  return lines(source);
}

// PROGRAM T, the declarations, BEGIN, the body (one statement per line), END PROGRAM.
inline std::string program(const std::vector<std::string>& decls,
                           const std::vector<std::string>& body) {
  std::string src = "PROGRAM T\n";
  for (const auto& d : decls) src += d + "\n";
  src += "BEGIN\n";
  for (const auto& b : body) src += b + "\n";
  return src + "END PROGRAM\n";
}

// The same with a body of one statement, which is line decls.size() + 3.
inline std::string program(const std::vector<std::string>& decls, const std::string& statement) {
  return program(decls, std::vector<std::string>{statement});
}

// The lines of a written .BAS by line number, each without its number.
inline std::map<int, std::string> basic_lines(const std::string& basic) {
  std::map<int, std::string> out;
  size_t pos = 0;
  while (pos < basic.size()) {
    size_t end = basic.find("\r\n", pos);
    if (end == std::string::npos) end = basic.size();
    std::string line = basic.substr(pos, end - pos);
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    if (digits > 0) out[std::stoi(line.substr(0, digits))] = line.substr(digits);
    pos = end + 2;
  }
  return out;
}

// A golden program: its source, its statement count and the BASIC lines 1..n it writes.
struct Golden {
  const char* name;
  std::vector<std::string> source;  // one statement per line
  int n;                            // statement count
  std::vector<std::string> basic;   // lines 1..n that are written, with their numbers
};

// One expected report: compile error e for statement n, its caret at column.
struct Report {
  int n;
  std::string statement;
  int e;
  int column = 1;
  std::string detail = {};
};

// The report block a compile writes for these errors, in their order.
inline std::string expected_reports(const std::vector<Report>& reports) {
  std::string expected;
  for (const Report& rep : reports)
    expected += error_report(rep.n, rep.statement, rep.e, rep.column, rep.detail);
  return expected;
}

}  // namespace compiler::testing
