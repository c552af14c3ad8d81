// What the processor offers the vector kernels, as the system found it out
// when the program started. Asking the processor itself costs a trap to the
// hypervisor per question on a virtual machine, about a microsecond each,
// and a run on a small archive is short.
#pragma once

namespace zuk {

bool processor_has_avx2();
// AVX-512 VBMI, with the AVX-512 BW and BMI2 that its kernel uses too.
bool processor_has_avx512_vbmi();

}  // namespace zuk
