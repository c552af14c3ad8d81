#include "io/process_setup.h"
#include "zukpal/zukpal.h"

int main(int argc, char** argv) {
    zuk::prepare_process();
    return zuk::run_zukpal(argc, argv);
}
