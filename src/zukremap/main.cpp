/*
 * Prepares the process first, then exits with what run_on_command_line returns.
 */
#include "io/process_setup.h"
#include "zukremap/zukremap.h"

int main(int argc, char** argv) {
    zuk::prepare_process();
    return zuk::run_on_command_line(argc, argv, zuk::run_zukremap);
}
