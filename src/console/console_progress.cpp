#include "console/console_progress.h"

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"

namespace zuk {

console_progress::~console_progress() { console_release(); }

void console_progress::reading_mas(std::int32_t size) {
    if (walk_lines_) write_message(say::reading_mas(size));
}
void console_progress::reading_old_palette() {
    if (walk_lines_) write_message(say::reading_old_palette());
}
void console_progress::skipping(const char* name, std::int32_t size) {
    if (walk_lines_) write_message(say::skipping(name, size));
}
void console_progress::translating_mas(std::int32_t size) {
    if (walk_lines_) write_message(say::translating_mas(size));
    passed(size);
}
void console_progress::translating_mxs_til(std::int32_t size) {
    if (walk_lines_) write_message(say::translating_mxs_til(size));
    passed(size);
}
void console_progress::translating_pal(std::int32_t size) {
    if (walk_lines_) write_message(say::translating_pal(size));
    passed(size);
}
void console_progress::copying(const char* name, std::int32_t size) {
    if (walk_lines_) write_message(say::copying(name, size));
    passed(size);
}
bool console_progress::negative_size(const char* name, std::int32_t size) {
    switch (negative_sizes_) {
        case negative_sizes::unsaid:
            return true;
        case negative_sizes::warned:
            if (!warned_) write_message(say::negative_size(name, size));
            warned_ = true;
            return true;
        case negative_sizes::refused:
            return false;
    }
    return true;
}
bool console_progress::ended(status result, const fault_site& site) {
    fault_site said = site;
    if (!reasons_) said.error = 0;
    return write_fault(result, said);
}

}  // namespace zuk
