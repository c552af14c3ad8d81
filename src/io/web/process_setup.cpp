// Under node the files are the machine's own, so a new file gets node's
// umask; in the browser, where files live only in memory, the usual 022.
// (emscripten itself starts with a umask of 0777, under which every new file
// would get no permission at all.) Node opens closed standard descriptors on
// the null device before the tool starts, and no signal reaches the module.
#include "io/process_setup.h"

#include <emscripten.h>
#include <errno.h>
#include <sys/stat.h>

namespace {

// clang-format off
EM_JS(int, host_umask, (), {
    if (typeof process == 'object' && process.versions && process.versions.node) return process.umask();
    return 18;  // 022
});
// clang-format on

}  // namespace

namespace zuk {

void prepare_process() { umask(static_cast<mode_t>(host_umask())); }

bool reader_went_away(int error) { return error == EPIPE; }

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

}  // namespace zuk
