/*
 * Passes the command line on; the result becomes the exit status.
 */
#include "app/program.h"

int main(int argc, char** argv) {
  return mf::RunProgram(argc, argv);
}
