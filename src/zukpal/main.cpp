#include "zukpal/zukpal.h"

int main(int argc, char** argv) { return zuk::run_zukpal(argc, argv); }
