// The template catalogue: the declaration templates of "{dichiarazione}" (menu positions
// 1-6), the statement templates of "{istruzione}" (positions 1-29) and the case-label
// template of "{case_label}", each ending with a copy of the placeholder it came from.
#pragma once
#include <string>
#include <vector>

namespace loe {

constexpr int kDeclarationTemplates = 6;
constexpr int kStatementTemplates = 29;
constexpr int kMenuNames = kDeclarationTemplates + kStatementTemplates;  // items of loe.dat

struct Template {
  std::vector<std::string> lines;
  // CONST, DIM and FUNCTION move the declaration boundary down by their line count.
  bool moves_boundary = false;
  // CONST, DIM and FUNCTION belong above the boundary; PROCEDURE, EXCEPTION and FORWARD
  // at or below the line just above it.
  bool above_boundary = false;
};

// pos 1..6
const Template& declaration_template(int pos);
// pos 1..29
const Template& statement_template(int pos);
const Template& case_label_template();

}  // namespace loe
