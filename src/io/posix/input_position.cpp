#include "io/input_position.h"

#include <sys/types.h>

namespace zuk {

bool seek_input(std::FILE* file, std::uint64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace zuk
