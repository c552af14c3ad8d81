#include "zukpal/palette_operands.h"

#include "console/faults.h"
#include "workflows/standard_operands.h"

namespace zuk {

bool open_palette_source(const command_line& line, palette_source& source,
                         archive_progress& progress) {
    source = open_palette_operand(line.operands[0]);
    return !console_is_input_file(source.path, source.identity, progress);
}

message palette_output_refusal(const output_place& place, const char* output,
                               const palette_source& source, output_kind kind, bool force) {
    message refusal = same_file_fault(place, output, source.path, source.identity);
    if (refusal.empty()) refusal = replace_refusal(place, output, kind, force);
    return refusal;
}

}  // namespace zuk
