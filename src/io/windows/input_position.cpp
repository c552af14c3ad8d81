#include "io/input_position.h"

namespace zuk {

bool seek_input(std::FILE* file, std::uint64_t offset, io_failure* failure) {
    if (_fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0) return true;
    if (failure != nullptr) *failure = failed_now(io_call::read);
    return false;
}

bool seek_input_forward(std::FILE* file, std::uint64_t bytes) {
    return _fseeki64(file, static_cast<long long>(bytes), SEEK_CUR) == 0;
}

}  // namespace zuk
