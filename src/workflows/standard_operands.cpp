#include "workflows/standard_operands.h"

#include "console/console.h"
#include "console/faults.h"
#include "workflows/file_kinds.h"

namespace zuk {

bool is_standard(const std::string& name) { return name == "-"; }

const char* shown_operand(const std::string& name) {
    return is_standard(name) ? standard_output_name : name.c_str();
}

namespace {

// A palette's or an archive's source that reads standard input.
template <typename source_type>
source_type standard_input_source() {
    source_type source;
    source.path = standard_input_name;
    source.file = open_standard_input(&source.failure);
    source.identity = identity_of(source.file.get());
    return source;
}

}  // namespace

palette_source open_palette_operand(const std::string& name) {
    if (!is_standard(name)) return open_palette_source(name.c_str());
    return standard_input_source<palette_source>();
}

archive_source open_archive_operand(const std::string& name) {
    if (!is_standard(name)) return open_archive_source(name.c_str());
    archive_source source = standard_input_source<archive_source>();
    if (source.file) source.result = regular_open::ok;
    return source;
}

output_place look_at_output_operand(const std::string& name) {
    return is_standard(name) ? standard_output_place() : look_at_output(name.c_str());
}

file_handle open_input_operand(const std::string& name, io_failure& failure) {
    return is_standard(name) ? open_standard_input(&failure) : open_input(name.c_str(), &failure);
}

bool standard_input_twice(std::initializer_list<const std::string*> inputs) {
    return standard_input_twice(std::span<const std::string* const>(inputs.begin(), inputs.size()));
}

bool standard_input_twice(std::span<const std::string* const> inputs) {
    int count = 0;
    for (const std::string* input : inputs) count += input != nullptr && is_standard(*input);
    if (count < 2) return false;
    write_message(say::standard_input_twice());
    return true;
}

bool archive_refused(const archive_source& archive, const char* command) {
    // A named archive that is no regular file is refused as it is opened.
    if (!archive.file || archive.identity.regular) return archive_is_other_kind(archive, command);
    write_message(say::archive_read_twice(command));
    return true;
}

}  // namespace zuk
