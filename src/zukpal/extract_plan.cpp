#include "zukpal/extract_plan.h"

#include <set>

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "workflows/art_folder.h"

namespace zuk {
namespace {

const char* occupant_text(entry_kind kind) {
    switch (kind) {
        case entry_kind::link:
            return "a symbolic link";
        case entry_kind::folder:
            return "a folder";
        case entry_kind::device:
            return "a device";
        case entry_kind::fifo:
            return "a FIFO";
        case entry_kind::none:
        case entry_kind::regular:
        case entry_kind::other:
            break;
    }
    return "something that is no file";
}

}  // namespace

bool plan_files(const index_samples& lumps, const output_directory& folder,
                const archive_source& archive, bool force, std::vector<planned_file>& plan) {
    std::set<std::string> taken;
    std::string first_existing;
    for (const index_lump_sample& lump : lumps.lumps) {
        planned_file planned;
        planned.position = lump.position;
        planned.stored = lump.stored;
        planned.file = lump_file_name(lump.stored, lump.position, taken);
        if (lump.index_bytes > 0) {
            directory_entry entry = folder.look(planned.file.name);
            while (entry.kind != entry_kind::none && entry.kind != entry_kind::regular) {
                if (planned.file.naming == file_naming::lump_name) {
                    planned.file.naming = file_naming::occupied;
                    planned.occupant = entry.kind;
                }
                planned.file.name = numbered_file_name(lump.position, taken);
                entry = folder.look(planned.file.name);
            }
            const std::string path = folder.path_of(planned.file.name);
            if (same_file(entry.identity, archive.identity)) {
                return write_fault(status::input_is_output,
                                   {.input = archive.path, .output = path.c_str()});
            }
            if (entry.kind == entry_kind::regular && !force && first_existing.empty())
                first_existing = path;
        }
        plan.push_back(std::move(planned));
    }
    // The shapes file beside the pictures, as any of them.
    const directory_entry notes = folder.look(std::string(folder_shapes_file));
    if (notes.kind != entry_kind::none && !force && first_existing.empty())
        first_existing = folder.path_of(std::string(folder_shapes_file));
    if (first_existing.empty()) return true;
    write_message(say::already_exists(first_existing.c_str()));
    return false;
}

void say_naming(const planned_file& planned, const output_directory& folder) {
    const char* name = planned.file.name.c_str();
    switch (planned.file.naming) {
        case file_naming::lump_name:
            break;
        case file_naming::unsafe:
            write_message(say::unsafe_lump_name(planned.stored.c_str(), name));
            break;
        case file_naming::repeated:
            write_message(say::repeated_lump_name(planned.stored.c_str(), name));
            break;
        case file_naming::occupied:
            write_message(say::occupied_lump_name(planned.stored.c_str(),
                                                  occupant_text(planned.occupant),
                                                  folder.path().c_str(), name));
            break;
    }
}

}  // namespace zuk
