// Tests of the causes that the error notice shows under message 0 for a failed command:
// the file each command names, the printer, a program not compiled yet.
#include "shell/failure_causes.h"

#include <gtest/gtest.h>

#include "testsupport/headless_fixture.h"

namespace shell {
namespace {

class FailureCausesTest : public testsupport::HeadlessFixture {};

TEST_F(FailureCausesTest, EachCommandNamesItsFile) {
  write_file("somma.r", "PROGRAM SOMMA\r\n");
  struct Case {
    std::vector<std::string> words;
    int code;
    std::string cause;
  } cases[] = {
      {{"del", "*.bak"}, 53, "File non trovato: *.bak (errore 53)"},
      {{"type", "a b.txt"}, 64, "Nome di file non valido: a b.txt (errore 64)"},
      {{"print", "x.r"}, 53, "File non trovato: x.r (errore 53)"},
      {{"print", "x.r"}, 27, "Stampante senza carta (errore 27)"},
      {{"ren", "a.r", "b.r"}, 53, "File non trovato: a.r (errore 53)"},
      {{"ren", "a.r", "nuova/b.r"}, 76, "Cartella non trovata: nuova/b.r (errore 76)"},
      {{"work", "X"}, 75, "Accesso negato al file o alla cartella: davo.prj (errore 75)"},
      {{"work", "X"}, 70,
       "Scrittura non permessa (file in sola lettura o cartella protetta): davo.prj (errore 70)"},
      {{"colors"}, 61, "Disco pieno (errore 61)"},
      // A program to run: compile first when only its source is there.
      {{"somma"}, 53, "somma.bas non c'\x8A ancora: prima compilare somma.r"},
      {{"SOMMA.BAS"}, 53, "SOMMA.BAS non c'\x8A ancora: prima compilare SOMMA.r"},
      {{"nessuno"}, 53, "File non trovato: nessuno.bas (errore 53)"},
      {{"somma"}, 75, "Accesso negato al file o alla cartella: somma.bas (errore 75)"},
      {{""}, 53, "Manca il nome del programma da eseguire"},
      {{"dir"}, 99, "Errore imprevisto (errore 99)"},
  };
  for (const Case& c : cases) {
    Words w{};
    for (size_t i = 0; i < c.words.size(); ++i) w[i] = c.words[i];
    EXPECT_EQ(failure_cause(*p().files, w, c.code), c.cause) << c.words[0] << " " << c.code;
  }
}

}  // namespace
}  // namespace shell
