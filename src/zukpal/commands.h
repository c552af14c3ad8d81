// zukpal's commands, each on its parsed command line, each returning the
// exit status.
#pragma once

#include "zukpal/command_line.h"

namespace zuk {

int import_command(const command_line& line);
int export_command(const command_line& line);
int report_command(const command_line& line);
int preview_command(const command_line& line);
int remap_command(const command_line& line);
int extract_command(const command_line& line);
// extract, its lumps encoded on `processors` threads (1: on the caller's alone).
int extract_command(const command_line& line, unsigned processors);
int insert_command(const command_line& line);
int list_command(const command_line& line);

}  // namespace zuk
