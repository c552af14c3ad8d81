// Under node, standard output is one of the machine's files, asked of node
// itself: emscripten's own view of it is a terminal device. In the browser
// standard output is the page, never a file.
#include <emscripten.h>

#include "io/same_file.h"

namespace {

// clang-format off
EM_JS(int, host_is_standard_output, (const char* path), {
    if (!(typeof process == 'object' && process.versions && process.versions.node)) return 0;
    var fs = require('fs');
    try {
        var file = fs.statSync(UTF8ToString(path), {bigint: true});
        var out = fs.fstatSync(1, {bigint: true});
        return file.dev == out.dev && file.ino == out.ino ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace zuk {

bool is_standard_output(const char* path) { return host_is_standard_output(path) == 1; }

}  // namespace zuk
