#include "archive/lump_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/lump_data.h"
#include "io/block_pass.h"

namespace zuk {

status change_rows(block_pass& pass, std::size_t count, std::size_t width,
                   const std::function<void(std::span<unsigned char> row)>& change) {
    std::vector<unsigned char> joined;
    while (count > 0) {
        const std::size_t wanted = std::min(width, count);
        const std::span<unsigned char> first = pass.take(wanted);
        if (first.empty()) return short_read(pass);
        count -= first.size();
        if (first.size() == wanted) {
            change(first);
            continue;
        }
        // The row runs on into the next block: that block is taken with
        // this one kept, the row changed whole and put back in both.
        pass.keep_block();
        const std::span<unsigned char> second = pass.take(wanted - first.size());
        if (second.size() < wanted - first.size()) {
            pass.release_kept_block();
            return short_read(pass);
        }
        count -= second.size();
        joined.assign(first.begin(), first.end());
        joined.insert(joined.end(), second.begin(), second.end());
        change(joined);
        std::memcpy(first.data(), joined.data(), first.size());
        std::memcpy(second.data(), joined.data() + first.size(), second.size());
        pass.release_kept_block();
    }
    return status::ok;
}

}  // namespace zuk
