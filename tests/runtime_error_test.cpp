// Run-time errors end to end: DAVO programs compiled by davoc and run for real by VEXOR
// --batch in the interpreter. The program's own output stays what it always was; the
// explanation, in Italian and at the DAVO file and line, comes on standard error. Also what
// VEXOR does when the line map is missing, damaged or of another version, and when the
// .BAS is not a DAVO program.
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::path(DAVO_BINARY_DIR) / "bin";

struct Ran {
  int status = -1;
  std::string out, err;
};

class RuntimeErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (platform::find_on_path("pcbasic", std::getenv("PATH")).empty())
      GTEST_SKIP() << "pcbasic is not installed";
    char tmpl[] = "/tmp/davo-runtime-error-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "tmp");
    fs::create_directories(dir_ / "xdg");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // `together`: standard output and standard error into one file (out), as at a terminal.
  Ran run(std::vector<std::string> argv, bool together = false) {
    if (argv[0].front() != '/') argv[0] = (kBin / argv[0]).string();
    platform::ProcessSpec spec;
    spec.argv = argv;
    spec.cwd = dir_;
    spec.env_set = {"TMPDIR=" + (dir_ / "tmp").string(), "XDG_CONFIG_HOME=" + (dir_ / "xdg").string(),
                    "XDG_DATA_HOME=" + (dir_ / "xdg").string()};
    const int out = ::open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    spec.stdin_fd = platform::kNullDevice;
    spec.stdout_fd = out;
    spec.stderr_fd = together ? out : err;
    platform::Process p;
    Ran r;
    if (p.start(spec) == 0) r.status = p.wait().value();
    ::close(out);
    ::close(err);
    r.out = read("out.txt");
    r.err = read("err.txt");
    return r;
  }
  // Compiles NAME.r and runs NAME.BAS as the shell does.
  Ran compile_and_run(const std::string& name) {
    Ran c = run({"davoc", name + ".r"});
    EXPECT_EQ(c.status, 0) << c.out << c.err;
    return run({"VEXOR", "--batch", name, "/F:10", "/S:1024", "/D", "--timeout=30"});
  }
  void expect_no_leftovers() {
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "VEXOR's folder was left behind";
  }
  fs::path dir_;
};

// Where a program stops and what VEXOR says about it, case by case: the program's own
// output stays as it always was (standard output), the explanation comes on standard error.
struct Failing {
  const char* what;
  std::map<std::string, std::string> files;  // NAME.r and what else its folder holds
  std::string out, err;
};

TEST_F(RuntimeErrors, EachErrorIsShownAtItsDavoLine) {
  const Failing cases[] = {
      {"division by zero in the main body",
       {{"DIVIDI.r",
         "PROGRAM DIVIDI\nBEGIN\n  A=10 B=0\n  PRINT(\"prima\")\n  C=A/B PRINT(C)\n"
         "END PROGRAM\n"}},
       "prima\n\n[ Runtime error # 11]\n",
       "DIVIDI.r:5: Errore di esecuzione 11: divisione per zero.\n"
       "DIVIDI.r:5: Nel file DIVIDI.r, riga 5 (istruzione 6):\n"
       "DIVIDI.r:5:     C=A/B PRINT(C)\n"
       "DIVIDI.r:5:     (istruzione 6: C=A/B)\n"},
      {"subscript out of range inside a procedure",
       {{"VETT.r",
         "PROGRAM VETT\nDIM V[5]\nPROCEDURE METTI(I)\n  V[I]=I*2\nEND PROCEDURE\nBEGIN\n"
         "  FOR K=4 TO 7\n    METTI(K)\n    PRINT(K)\n  END FOR\nEND PROGRAM\n"}},
       " 4 \n 5 \n\n[ Runtime error # 9]\n",
       "VETT.r:4: Errore di esecuzione 9: indice fuori dai limiti: un indice di vettore è "
       "oltre la dimensione dichiarata con DIM (o sotto il primo indice).\n"
       "VETT.r:4: Nel file VETT.r, riga 4 (istruzione 4):\n"
       "VETT.r:4:     V[I]=I*2\n"},
      {"an error on a line from an include file (after a comment line, which is no statement)",
       {{"RADICI.r",
         "PROGRAM RADICI\n!$INCLUDE=\"CALCOLI.INC\"\nBEGIN\n  RADICE(4->Y) PRINT(Y)\n"
         "  RADICE(-1->Y) PRINT(Y)\nEND PROGRAM\n"},
        {"CALCOLI.INC",
         "PROCEDURE RADICE(X->R)\r\n  ! una radice\r\n  R=SQR(X)\r\nEND PROCEDURE\r\n"}},
       " 2 \n\n[ Runtime error # 5]\n",
       "CALCOLI.INC:3: Errore di esecuzione 5: chiamata di funzione non valida: un argomento "
       "fuori dal campo ammesso (per esempio SQR o LOG di un numero negativo, una posizione 0 "
       "in MID$).\n"
       "CALCOLI.INC:3: Nel file CALCOLI.INC, riga 3 (istruzione 3):\n"
       "CALCOLI.INC:3:     R=SQR(X)\n"},
      {"input past the end of a file",
       {{"LEGGI.r",
         "PROGRAM LEGGI\nBEGIN\n  OPEN(\"I\",1,\"DATI.TXT\")\n  INPUT(#1,A$) PRINT(A$)\n"
         "  INPUT(#1,A$) PRINT(A$)\n  CLOSE(1)\nEND PROGRAM\n"},
        {"DATI.TXT", "uno\r\n"}},
       "uno\n\n[ Runtime error # 62]\n",
       "LEGGI.r:5: Errore di esecuzione 62: lettura oltre la fine del file: non ci sono altri "
       "dati da leggere.\n"
       "LEGGI.r:5: Nel file LEGGI.r, riga 5 (istruzione 6):\n"
       "LEGGI.r:5:     INPUT(#1,A$) PRINT(A$)\n"
       "LEGGI.r:5:     (istruzione 6: INPUT(#1,A$))\n"},
  };
  for (const Failing& c : cases) {
    std::string name;
    for (const auto& [file, text] : c.files) {
      write(file, text);
      if (file.ends_with(".r")) name = file.substr(0, file.size() - 2);
    }
    Ran r = compile_and_run(name);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    // Both streams in one place: the explanation comes under the program's own line.
    Ran both = run({"VEXOR", "--batch", name}, true);
    EXPECT_EQ(both.out, c.out + c.err) << c.what;
    // The program itself in the bare interpreter prints just what VEXOR's run printed.
    write("none.txt", "");
    Ran bare = run({platform::find_on_path("pcbasic", std::getenv("PATH")), name + ".BAS", "-n",
                    "-q", "--state=/dev/null", "-i=none.txt", "-o=STDOUT"});
    std::string bare_out;
    for (char ch : bare.out)
      if (ch != '\r') bare_out += ch;
    EXPECT_EQ(bare_out, c.out) << c.what;
  }
  expect_no_leftovers();
}

TEST_F(RuntimeErrors, AnExceptionBlockThatHandlesTheErrorIsLeftAlone) {
  write("PROTETTO.r",
        "PROGRAM PROTETTO\n"
        "EXCEPTION\n"
        "  PRINT(\"errore\";ERR)\n"
        "END EXCEPTION\n"
        "BEGIN\n"
        "  A=0\n"
        "  B=1/A\n"
        "  PRINT(\"avanti\")\n"
        "END PROGRAM\n");
  Ran r = compile_and_run("PROTETTO");
  EXPECT_EQ(r.out, "errore 11 \navanti\n");
  EXPECT_EQ(r.err, "");
  expect_no_leftovers();
}

// A source edited after the compile: the line shown is the compiled one, and VEXOR says
// that the file has changed since.
TEST_F(RuntimeErrors, ASourceEditedSinceTheCompileIsSaidSo) {
  write("MODIF.r", "PROGRAM MODIF\nBEGIN\n  X=0\n  PRINT(1/X)\nEND PROGRAM\n");
  Ran r = compile_and_run("MODIF");
  EXPECT_EQ(r.err.find("cambiato"), std::string::npos) << r.err;
  write("MODIF.r", "PROGRAM MODIF\nBEGIN\n  ! nuova riga\n  X=0\n  PRINT(1/X)\nEND PROGRAM\n");
  r = run({"VEXOR", "--batch", "MODIF"});
  EXPECT_EQ(r.err,
            "MODIF.r:4: Errore di esecuzione 11: divisione per zero.\n"
            "MODIF.r:4: Nel file MODIF.r, riga 4 (istruzione 4):\n"
            "MODIF.r:4:     PRINT(1/X)\n"
            "MODIF.r:4: (MODIF.r è cambiato dopo la compilazione: questa è la riga del "
            "programma compilato. Ricompilare il sorgente.)\n");
}

// Without a usable map VEXOR still says what the error means and where in the BASIC
// program, and why it cannot say more; it never names a DAVO line from a wrong map.
TEST_F(RuntimeErrors, AMissingDamagedOrForeignMapShowsTheBasicLine) {
  write("CONTO.r", "PROGRAM CONTO\nBEGIN\n  X=0\n  PRINT(1/X)\nEND PROGRAM\n");
  ASSERT_EQ(run({"davoc", "CONTO.r"}).status, 0);
  const std::string map = read("CONTO.MAP");
  ASSERT_NE(map.find("DAVO-LINE-MAP"), std::string::npos);
  const std::string where =
      "CONTO.BAS:5: Errore di esecuzione 11: divisione per zero.\n"
      "CONTO.BAS:5: Alla riga 4 del programma BASIC CONTO.BAS:\n"
      "CONTO.BAS:5:     4PRINT 1/X\n";
  struct Case {
    const char* what;
    std::string map;  // "" = none
    std::string note;
  } cases[] = {
      {"missing", "", "(Manca la mappa delle righe CONTO.MAP: ricompilando il sorgente DAVO si vede la sua riga.)"},
      {"damaged", map.substr(0, 30) + "\r\nLINE x\r\n",
       "(La mappa delle righe CONTO.MAP è danneggiata: ricompilando il sorgente DAVO si vede la sua riga.)"},
      {"binary", std::string("\x00\xff\xfe", 3), "(La mappa delle righe CONTO.MAP è danneggiata: ricompilando il sorgente DAVO si vede la sua riga.)"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "CONTO.MAP");
    if (!c.map.empty()) write("CONTO.MAP", c.map);
    Ran r = run({"VEXOR", "--batch", "CONTO"});
    EXPECT_EQ(r.out, "\n[ Runtime error # 11]\n") << c.what;
    EXPECT_EQ(r.err, where + "CONTO.BAS:5: " + c.note + "\n") << c.what;
  }
  // A map that is no regular file (here a named pipe that nobody writes) is not opened:
  // no hang, the run ends as without a map.
  fs::remove(dir_ / "CONTO.MAP");
  ASSERT_EQ(::mkfifo((dir_ / "CONTO.MAP").c_str(), 0644), 0);
  Ran fifo = run({"VEXOR", "--batch", "CONTO", "--timeout=20"});
  EXPECT_EQ(fifo.status, 0);
  EXPECT_NE(fifo.err.find("(Manca la mappa delle righe CONTO.MAP"), std::string::npos) << fifo.err;
  fs::remove(dir_ / "CONTO.MAP");

  // A map of another version: the program was compiled again (one more line at the top)
  // and the old map put back, as a copy from elsewhere would. Its line 4 is not the
  // failing one any more.
  write("CONTO.r", "PROGRAM CONTO\nBEGIN\n  PRINT(\"via\")\n  X=0\n  PRINT(1/X)\nEND PROGRAM\n");
  ASSERT_EQ(run({"davoc", "CONTO.r"}).status, 0);
  write("CONTO.MAP", map);
  Ran r = run({"VEXOR", "--batch", "CONTO"});
  EXPECT_EQ(r.out, "via\n\n[ Runtime error # 11]\n");
  EXPECT_EQ(r.err,
            "CONTO.BAS:6: Errore di esecuzione 11: divisione per zero.\n"
            "CONTO.BAS:6: Alla riga 5 del programma BASIC CONTO.BAS:\n"
            "CONTO.BAS:6:     5PRINT 1/X\n"
            "CONTO.BAS:6: (La mappa delle righe CONTO.MAP è di un'altra versione del "
            "programma: ricompilando il sorgente DAVO si vede la sua riga.)\n");
  // A .BAS edited by hand after the compile is another version too.
  ASSERT_EQ(run({"davoc", "CONTO.r"}).status, 0);
  std::string bas = read("CONTO.BAS");
  bas.replace(bas.find("PRINT \"via\""), 11, "PRINT \"VIA\"");
  write("CONTO.BAS", bas);
  r = run({"VEXOR", "--batch", "CONTO"});
  EXPECT_EQ(r.out, "VIA\n\n[ Runtime error # 11]\n");
  EXPECT_NE(r.err.find("di un'altra versione del programma"), std::string::npos) << r.err;
  expect_no_leftovers();
}

// A .BAS that is not a DAVO program runs exactly as it is, with the interpreter's own
// message for an error; one that only looks like one up to a changed error line too.
TEST_F(RuntimeErrors, ABasicProgramThatIsNotDavosRunsAsItIs) {
  write("MIO.BAS", "10 PRINT \"A\"\r\n20 DIM V(2):V(5)=1\r\n30 PRINT \"B\"\r\n");
  Ran r = run({"VEXOR", "--batch", "MIO"});
  // (the interpreter ends its message with a no-break space)
  EXPECT_EQ(r.out, "A\nSubscript out of range in 20\xC2\xA0\n");
  EXPECT_EQ(r.err, "");
  write("QUASI.BAS",
        "0CLEAR ,,2048:ON ERROR GOTO 3\r\n1PRINT 1/0\r\n2SYSTEM\r\n"
        "3PRINT \"errore\";ERR:GOTO 2\r\n");
  r = run({"VEXOR", "--batch", "QUASI"});
  EXPECT_EQ(r.out, "errore 11 \n");
  EXPECT_EQ(r.err, "");
  expect_no_leftovers();
}

}  // namespace
