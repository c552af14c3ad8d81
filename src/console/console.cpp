#include "console/console.h"

namespace zuk {
namespace {

std::FILE* console_stream = nullptr;

}  // namespace

void set_console(std::FILE* stream) { console_stream = stream; }

std::FILE* console() { return console_stream != nullptr ? console_stream : stdout; }

}  // namespace zuk
