// The meanings of the BASIC error numbers that the system's file, device and screen
// operations raise. Accented letters are code page 437 (\x85 a grave, \x8A e grave,
// \x95 o grave, \x97 u grave), as every text inside the programs.
#include "common/error_causes.h"

#include "platform/basic_error.h"

namespace common {
namespace err = platform::err;

std::string error_meaning(int code) {
  switch (code) {
    case err::kIllegalFunctionCall: return "Operazione non ammessa";
    case 6: return "Numero troppo grande";
    case 7: return "Memoria esaurita";
    case err::kSubscriptOutOfRange: return "Troppi elementi per lo spazio previsto";
    case 13: return "Valore di tipo sbagliato";
    case err::kDeviceTimeout: return "La stampante non risponde";
    case err::kDeviceFault: return "Stampante assente o non pronta";
    case err::kOutOfPaper: return "Stampante senza carta";
    case err::kBadFileNumber: return "Numero di canale non valido";
    case err::kFileNotFound: return "File non trovato";
    case err::kBadFileMode: return "Il file non si pu\x95 usare in questo modo";
    case err::kFileAlreadyOpen: return "File gi\x85 aperto";
    case err::kFileAlreadyExists: return "Esiste gi\x85 un file con questo nome";
    case err::kDiskFull: return "Disco pieno";
    case err::kInputPastEnd: return "Il file finisce prima del previsto";
    case err::kBadFileName: return "Nome di file non valido";
    case err::kDiskNotReady: return "Disco non pronto";
    case err::kPathFileAccessError: return "Accesso negato al file o alla cartella";
    case err::kPathNotFound: return "Cartella non trovata";
    case err::kPermissionDenied: return "Scrittura non permessa (file in sola lettura o cartella protetta)";
    default: return "Errore imprevisto";
  }
}

std::string error_cause(int code, const std::string& subject) {
  return error_meaning(code) + (subject.empty() ? "" : ": " + subject) + " (errore " +
         std::to_string(code) + ")";
}

}  // namespace common
