// The templates as fixed line lists. Indentation inside a template is part of its lines;
// the indentation of the placeholder line is added when one is inserted.
#include "loe/catalogue.h"

#include "platform/basic_error.h"

namespace loe {
namespace {

// Supplies the lines that take the place of a placeholder, chosen by a menu position that counts
// from 1. Each template ends with its own placeholder again, so insertion can be repeated, and
// inner placeholders open further places to fill. Lookups go through one range check. The tables
// are static locals, built on first use and kept until the program ends, so the references handed
// out stay valid.
const std::vector<Template>& declarations() {
  static const std::vector<Template> t = {
      {{"CONST lista", "{dichiarazione}"}, true, true},
      {{"DIM lista", "{dichiarazione}"}, true, true},
      {{"FUNCTION nome(lista)", "   nome=espressione", "END FUNCTION", "{dichiarazione}"},
       true,
       true},
      {{"PROCEDURE nome(lista)", "   {istruzione}", "END PROCEDURE", "{dichiarazione}"}},
      {{"EXCEPTION", "   {istruzione}", "END EXCEPTION", "{dichiarazione}"}},
      {{"PROCEDURE nome(lista)", "   FORWARD", "{dichiarazione}"}},
  };
  return t;
}

// Covers the one-line statements: the line, then the placeholder for the next statement. Both
// boundary flags keep their default of false.
Template simple(const std::string& first) { return {{first, "{istruzione}"}}; }

// The order is the menu order, because the position is the index plus one. A row inserted in the
// middle moves all later positions, and the number of rows has to stay equal to
// kStatementTemplates.
const std::vector<Template>& statements() {
  static const std::vector<Template> t = {
      {{"IF condizione", "  THEN", "    {istruzione}", "  ELSE", "    {istruzione}", "END IF",
        "{istruzione}"}},
      {{"FOR var=espressione TO espressione STEP espressione", "  {istruzione}", "END FOR",
        "{istruzione}"}},
      {{"FOR var=(lista) DO", "  {istruzione}", "END FOR", "{istruzione}"}},
      {{"WHILE condizione", "  {istruzione}", "END WHILE", "{istruzione}"}},
      {{"REPEAT", "  {istruzione}", "UNTIL condizione", "{istruzione}"}},
      {{"CASE espressione OF", "  {case_label}", "  OTHERWISE", "    {istruzione}", "END CASE",
        "{istruzione}"}},
      simple("EXIT IF condizione"),
      simple("PRINT(lista)"),
      simple("INPUT(lista)"),
      simple("GET(lista)"),
      simple("OPEN(lista)"),
      simple("var=espressione"),
      {{"SEEK(lista)", "INPUT(lista)", "{istruzione}"}},
      {{"SEEK(lista)", "PRINT(lista)", "{istruzione}"}},
      simple("nome(lista)"),
      simple("READ(lista)"),
      simple("DATA(lista)"),
      simple("CLOSE(lista)"),
      simple("CALL(lista)"),
      simple("CHAIN(lista)"),
      simple("CLEAR"),
      simple("POKE(lista)"),
      simple("RESTORE"),
      simple("FIELD(lista)"),
      simple("RANDOMIZE(var)"),
      simple("SWAP(lista)"),
      simple("USING(lista)"),
      simple("PAUSE(espressione)"),
      simple("SHELL(espressione)"),
  };
  return t;
}

// Position 1 is element 0 and position 6 is element 5. The check comes before the conversion to
// size_t, where a position of 0, the menu's result after Esc, would otherwise become a huge index.
const Template& at(const std::vector<Template>& t, int pos) {
  if (pos < 1 || pos > int(t.size()))
    throw platform::BasicError(platform::err::kSubscriptOutOfRange);
  return t[size_t(pos - 1)];
}
}  // namespace

const Template& declaration_template(int pos) { return at(declarations(), pos); }
const Template& statement_template(int pos) { return at(statements(), pos); }

// A CASE body starts with one {case_label}. Since this template ends with the same placeholder,
// each label inserted leaves room for another, ahead of OTHERWISE. There is only one such
// template, so no position is needed.
const Template& case_label_template() {
  static const Template t{{"lista->", "  {istruzione}", "END ->", "{case_label}"}};
  return t;
}

}  // namespace loe
