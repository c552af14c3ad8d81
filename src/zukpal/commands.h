// zukpal's commands, each on its parsed command line, each returning the
// exit status.
#pragma once

#include "console/console_progress.h"
#include "workflows/command_line.h"

namespace zuk {

// The progress of a command's walks over the archive: only their faults,
// unless -v asks for their lines too.
inline console_progress walk_progress(const command_line& line) {
    return console_progress(line.verbose ? console_progress::lines::walk_and_faults
                                         : console_progress::lines::faults_only,
                            console_progress::reasons::shown);
}

int import_command(const command_line& line);
int export_command(const command_line& line);
int palette_command(const command_line& line);
int report_command(const command_line& line);
int preview_command(const command_line& line);
int remap_command(const command_line& line);
// remap, its dithered lumps dithered on `processors` threads (1: on the caller's alone).
int remap_command(const command_line& line, unsigned processors);
int extract_command(const command_line& line);
// extract, its lumps encoded on `processors` threads (1: on the caller's alone).
int extract_command(const command_line& line, unsigned processors);
int insert_command(const command_line& line);
// insert --all DIR: a folder of pictures put back, as extract --all wrote it.
int insert_all_command(const command_line& line);
int list_command(const command_line& line);

}  // namespace zuk
