#include "archive/index_translation.h"

#include "archive/index_kernels.h"
#include "io/processor_features.h"
#include "palette/kernel_list.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZUK_HAVE_X86_PATHS 1
#endif

namespace zuk {
namespace {

#ifdef ZUK_HAVE_X86_PATHS
#define ZUK_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

// With AVX-512 VBMI the whole table sits in four registers: a two-source byte
// permute looks up 64 indices in one half of the table, and the top bit of
// each index picks the half.
ZUK_VBMI inline __m512i lookup64(__m512i indices, __m512i t0, __m512i t1, __m512i t2, __m512i t3) {
    const __m512i low = _mm512_permutex2var_epi8(t0, indices, t1);
    const __m512i high = _mm512_permutex2var_epi8(t2, indices, t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(indices), low, high);
}

ZUK_VBMI void translate_span_vbmi(const unsigned char* source, unsigned char* destination,
                                  std::size_t count, const index_table& table) {
    const __m512i t0 = _mm512_loadu_si512(table.data());
    const __m512i t1 = _mm512_loadu_si512(table.data() + 64);
    const __m512i t2 = _mm512_loadu_si512(table.data() + 128);
    const __m512i t3 = _mm512_loadu_si512(table.data() + 192);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i indices = _mm512_loadu_si512(source + i);
        _mm512_storeu_si512(destination + i, lookup64(indices, t0, t1, t2, t3));
    }
    if (i < count) {
        const __mmask64 rest = _bzhi_u64(~0ULL, static_cast<unsigned>(count - i));
        const __m512i indices = _mm512_maskz_loadu_epi8(rest, source + i);
        _mm512_mask_storeu_epi8(destination + i, rest, lookup64(indices, t0, t1, t2, t3));
    }
}

#define ZUK_AVX2 __attribute__((target("avx2")))

// With AVX2 a byte shuffle looks up sixteen entries at a time, so the table is
// split into sixteen rows of sixteen: row k holds the entries whose index has
// the high nibble k. A shuffle yields zero for an index byte with its top bit
// set. So with the index's bits 6-4 cleared, rows 0-7 answer the indices
// below 128 and yield zero for the others; with the top bit flipped as well,
// rows 8-15 answer those from 128 and yield zero for the rest. In each half,
// byte blends pick the row by bits 4, 5 and 6, each brought to the sign bit
// that a blend reads by adding the index to itself; the two halves, one of
// them zero, are ORed together.
struct avx2_rows {
    __m256i row[16];
};

// Blends row pairs (2j, 2j + 1) by bit 4, then pairs of those by bit 5 and
// by bit 6: eight rows down to one.
ZUK_AVX2 inline __m256i pick_row(const avx2_rows& rows, int first, __m256i nibble, __m256i bit4,
                                 __m256i bit5, __m256i bit6) {
    __m256i by4[4];
    for (int j = 0; j < 4; ++j) {
        by4[j] = _mm256_blendv_epi8(_mm256_shuffle_epi8(rows.row[first + 2 * j], nibble),
                                    _mm256_shuffle_epi8(rows.row[first + 2 * j + 1], nibble), bit4);
    }
    const __m256i by5_low = _mm256_blendv_epi8(by4[0], by4[1], bit5);
    const __m256i by5_high = _mm256_blendv_epi8(by4[2], by4[3], bit5);
    return _mm256_blendv_epi8(by5_low, by5_high, bit6);
}

// 32 indices through the sixteen rows.
ZUK_AVX2 inline __m256i lookup32(const avx2_rows& rows, __m256i indices) {
    const __m256i below_128 = _mm256_and_si256(indices, _mm256_set1_epi8(static_cast<char>(0x8F)));
    const __m256i from_128 = _mm256_xor_si256(below_128, _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i bit6 = _mm256_add_epi8(indices, indices);
    const __m256i bit5 = _mm256_add_epi8(bit6, bit6);
    const __m256i bit4 = _mm256_add_epi8(bit5, bit5);
    return _mm256_or_si256(pick_row(rows, 0, below_128, bit4, bit5, bit6),
                           pick_row(rows, 8, from_128, bit4, bit5, bit6));
}

ZUK_AVX2 void translate_span_avx2(const unsigned char* source, unsigned char* destination,
                                  std::size_t count, const index_table& table) {
    avx2_rows rows;
    for (int k = 0; k < 16; ++k) {
        const auto* row = reinterpret_cast<const __m128i*>(table.data() + 16 * k);
        rows.row[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(row));
    }
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const auto* in = reinterpret_cast<const __m256i*>(source + i);
        auto* out = reinterpret_cast<__m256i*>(destination + i);
        const __m256i first = _mm256_loadu_si256(in);
        const __m256i second = _mm256_loadu_si256(in + 1);
        _mm256_storeu_si256(out, lookup32(rows, first));
        _mm256_storeu_si256(out + 1, lookup32(rows, second));
    }
    for (; i < count; ++i) destination[i] = table[source[i]];
}

#endif

// Filled once, before main.
const kernel_list<translation_kernel> available{
#ifdef ZUK_HAVE_X86_PATHS
    {{"avx512vbmi", translate_span_vbmi}, processor_has_avx512_vbmi()},
    {{"avx2", translate_span_avx2}, processor_has_avx2()},
#endif
    {{"plain", translate_span_plain}, true},
};

}  // namespace

void translate_span_plain(const unsigned char* source, unsigned char* destination,
                          std::size_t count, const index_table& table) {
    for (std::size_t i = 0; i < count; ++i) destination[i] = table[source[i]];
}

index_table index_table_of(const std::array<std::int32_t, 256>& remap) {
    index_table table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>(remap[i] & 0xFF);
    return table;
}

std::span<const translation_kernel> translation_kernels() { return available.kernels(); }

void translate_span(const unsigned char* source, unsigned char* destination, std::size_t count,
                    const index_table& table) {
    available.fastest().translate(source, destination, count, table);
}

}  // namespace zuk
