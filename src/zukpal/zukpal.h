// zukpal, the palette companion of zukremap: import, export, report, list.
#pragma once

namespace zuk {

// Runs zukpal on its command line and returns the exit status.
int run_zukpal(int argc, char** argv);

}  // namespace zuk
