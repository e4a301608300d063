// BASIC's STR$ form of a number, which PRINT of a number also uses: what the programs show
// and write of a count, a line number or an error code must look as the PC's BASIC would
// have printed it.
#pragma once
#include <string>

namespace platform {

// STR$ of a single-precision value: leading blank when not negative, up to 7 significant
// digits, no "0" before the point of a value below 1, BASIC's E forms. With
// double_precision, up to 16 digits and D exponents.
std::string basic_str(double value, bool double_precision = false);

}  // namespace platform
