#include "io/input_position.h"

namespace zuk {

bool seek_input(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
}

}  // namespace zuk
