#include "archive/light_tables.h"

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_rows.h"

namespace zuk {

std::size_t table_rows(std::int32_t size) {
    const std::size_t data = byte_count(size);
    if (data <= pal_header_bytes) return 0;
    const std::size_t indices = data - pal_header_bytes;
    return indices % table_row_bytes == 0 ? indices / table_row_bytes : 0;
}

bool rekeys(const rewrite_tables& tables, const char* name, std::int32_t size) {
    if (table_rows(size) == 0) return false;
    if (tables.names.empty()) return true;
    for (const std::string& wanted : tables.names) {
        if (wanted == name) return true;
    }
    return false;
}

status rekey_table(block_pass& pass, std::size_t rows, const table_key& key,
                   const index_table& table) {
    return change_rows(pass, rows * table_row_bytes, table_row_bytes,
                       [&](std::span<unsigned char> row) { rekey_row(row, key, table); });
}

}  // namespace zuk
