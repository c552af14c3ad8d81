#include "io/input_position.h"

#include <sys/types.h>

namespace zuk {

bool seek_input(std::FILE* file, std::uint64_t offset, io_failure* failure) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0) return true;
    if (failure != nullptr) *failure = failed_now(io_call::read);
    return false;
}

bool seek_input_forward(std::FILE* file, std::uint64_t bytes) {
    return fseeko(file, static_cast<off_t>(bytes), SEEK_CUR) == 0;
}

}  // namespace zuk
