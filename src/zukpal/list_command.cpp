#include "archive/archive_file.h"
#include "archive/lump_data.h"
#include "archive/lump_walk.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "workflows/file_kinds.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// A row for each whole lump, and a count of each kind.
class list_visitor final : public lump_visitor {
  public:
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (const status s = pass_over(pass, byte_count(lump.size)); s != status::ok) return s;
        const lump_kind kind = kind_of(lump.name);
        ++counts[static_cast<int>(kind)];
        ++lumps;
        write_message(say::list_row(lump.offset, lump.size, kind_label(kind),
                                    reinterpret_cast<const char*>(lump.stored)));
        return status::ok;
    }

    int counts[4] = {};
    int lumps = 0;
};

}  // namespace

int list_command(const command_line& line) {
    // Read in one walk: standard input may be a pipe.
    archive_source archive = open_archive_operand(line.operands[0]);
    console_progress progress = walk_progress(line);
    progress.set_negative_sizes(console_progress::negative_sizes::warned);
    if (archive_is_other_kind(archive, "list") ||
        console_is_archive_or_palette(&archive, nullptr, progress))
        return exit_failed;
    if (!report_archive_open(archive.result, archive.path, progress, archive.failure.error))
        return exit_failed;
    write_message(say::list_header());
    list_visitor visitor;
    // On this thread alone, seeking over the lumps' data.
    const bool listed = walk_open_archive(
        archive.file.get(), archive.path, pass_threads::none,
        [&](block_pass& pass, lump_header& lump) {
            return walk_lumps(pass, visitor, lump, &progress);
        },
        progress);
    if (!listed) return exit_failed;
    const auto count = [&](lump_kind kind) { return visitor.counts[static_cast<int>(kind)]; };
    write_message(say::list_summary(visitor.lumps, count(lump_kind::master_palette),
                                    count(lump_kind::colour_index), count(lump_kind::palette_index),
                                    count(lump_kind::other)));
    return exit_success;
}

}  // namespace zuk
