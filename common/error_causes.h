// What a run-time error means, in Italian, for the second line of DAVO21's error notice:
// the BASIC error number's meaning, the file concerned when there is one, and the number
// itself for whoever looks it up in a BASIC manual.
//
//     common::error_cause(53, "prova.txt")   // "File non trovato: prova.txt (errore 53)"
#pragma once
#include <string>

namespace common {

// The meaning of a BASIC error number ("File non trovato" for 53); "Errore imprevisto" for
// a number that the system does not meet.
std::string error_meaning(int code);
// The meaning, ": " and the subject when there is one, then " (errore N)".
std::string error_cause(int code, const std::string& subject = "");

}  // namespace common
