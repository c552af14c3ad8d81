/*
 * Hands the command line to run_zukremap and returns its result as the exit code.
 */
#include "zukremap.h"

int main(int argc, char** argv) { return zuk::run_zukremap(argc, argv); }
