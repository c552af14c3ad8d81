// zukpal, the palette companion of zukremap: import, export, report,
// preview, remap, extract, insert and list.
#pragma once

namespace zuk {

// Runs zukpal on its command line and returns the exit status.
int run_zukpal(int argc, char** argv);

}  // namespace zuk
