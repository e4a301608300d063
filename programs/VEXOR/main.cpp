// VEXOR: runs a generated BASIC program in the interpreter (see vexor/vexor.h for usage).
#include "vexor/vexor.h"

int main(int argc, char** argv) { return vexor::vexor_main(argc, argv); }
