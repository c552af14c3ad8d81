#include "io/processor_features.h"

#include <cstddef>

// The GNU C library keeps what it learnt at the start; elsewhere the
// compiler's own test asks the processor once.
#if defined(__x86_64__) && defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
// A C header: its _Bool is C++'s bool, which clang, unlike g++, does not take
// for granted.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#define ZUK_FEATURE(library_name, compiler_name) CPU_FEATURE_ACTIVE(library_name)
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZUK_FEATURE(library_name, compiler_name) \
    (__builtin_cpu_init(), __builtin_cpu_supports(compiler_name))
#endif

namespace zuk {

#ifdef ZUK_FEATURE
bool processor_has_avx2() { return ZUK_FEATURE(AVX2, "avx2"); }

bool processor_has_avx512_vbmi() {
    return ZUK_FEATURE(AVX512_VBMI, "avx512vbmi") && ZUK_FEATURE(AVX512BW, "avx512bw") &&
           ZUK_FEATURE(BMI2, "bmi2");
}
#else
// No x86 paths on this target.
bool processor_has_avx2() { return false; }
bool processor_has_avx512_vbmi() { return false; }
#endif

}  // namespace zuk
