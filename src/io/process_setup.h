// What a tool does first, before it opens any file: descriptors 0, 1 and 2
// are never lent to a file it opens, and the console never ends a run.
#pragma once

namespace zuk {

// Opens each closed standard descriptor on the null device, so that no file
// the tool opens can take its number (progress lines would then land in the
// output archive). Ignores SIGPIPE and SIGXFSZ: a console that went away is
// no reason to leave a cut archive, and a file-size limit shows as a failed
// write, with its message.
void prepare_process();

}  // namespace zuk
