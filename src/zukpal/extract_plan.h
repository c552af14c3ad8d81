// zukpal extract --all: every lump's file name, planned from the lumps'
// names and sizes before anything is written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/index_lump_samples.h"
#include "archive/palette_loading.h"
#include "io/output_directory.h"
#include "workflows/lump_file_name.h"

namespace zuk {

// A file planned for a lump, before anything is written.
struct planned_file {
    std::size_t position = 0;  // among all the archive's lumps
    lump_file file;
    entry_kind occupant = entry_kind::none;  // what took the lump's own name, when it did
    std::string stored;                      // the lump's name as stored
};

// Every lump's file name, from the lumps' names and sizes alone: its own,
// numbered when that is no safe name or an earlier lump's, or when the
// folder holds something under it that is no file (a link, a folder, a
// device, a FIFO), which is never written through or replaced. A file of
// that name is replaced only with --force: without it, the first such file
// is named and nothing is written. An empty lump has no file. Prints the
// refusal; false then.
bool plan_files(const index_samples& lumps, const output_directory& folder,
                const archive_source& archive, bool force, std::vector<planned_file>& plan);

// The line that says how a lump's file is named, when not by its own name.
void say_naming(const planned_file& planned, const output_directory& folder);

}  // namespace zuk
