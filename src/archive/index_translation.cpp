#include "archive/index_translation.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZUK_HAVE_VBMI_PATH 1
#endif

namespace zuk {
namespace {

#ifdef ZUK_HAVE_VBMI_PATH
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

bool cpu_has_vbmi() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("bmi2");
}
#else
bool cpu_has_vbmi() { return false; }
#endif

using translate_function = void (*)(const unsigned char*, unsigned char*, std::size_t,
                                    const index_table&);

translate_function choose() {
#ifdef ZUK_HAVE_VBMI_PATH
    if (cpu_has_vbmi()) return translate_span_vbmi;
#endif
    return translate_span_plain;
}

const translate_function chosen = choose();

}  // namespace

void translate_span_plain(const unsigned char* source, unsigned char* destination,
                          std::size_t count, const index_table& table) {
    for (std::size_t i = 0; i < count; ++i) destination[i] = table[source[i]];
}

bool fast_translation_available() { return chosen != translate_span_plain; }

void translate_span(const unsigned char* source, unsigned char* destination, std::size_t count,
                    const index_table& table) {
    chosen(source, destination, count, table);
}

}  // namespace zuk
