#pragma once

// The hottest sample and pixel loops are compiled for baseline x86-64, for
// x86-64-v3 and for x86-64-v4, and the loader picks the one the processor
// runs: the VEX encoding needs no register copies or dependency breakers
// around the scalar conversions, and v4's 32 registers keep a loop's whole
// state out of memory. No clone may contract or reorder floating-point
// operations on its own (-ffp-contract=off, no fast math), so all give every
// bit the same; a fused multiply-add is written out only where it rounds as
// the separate steps do (see FusedMultiplyAdd). The sanitizer build keeps
// only the baseline, so that its tests run that one, and tools/run-tests runs
// the exactness tests under valgrind, whose processor lacks AVX-512, for the
// v3 clones.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define TOLMA_CPU_CLONES [[gnu::target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")]]
#define TOLMA_CPU_CLONED 1
#else
#define TOLMA_CPU_CLONES
#define TOLMA_CPU_CLONED 0
#endif

namespace tolma {

// Whether the x86-64-v3 or v4 clones run, and with them fused multiply-add,
// which a loop takes only where it gives the same bits. A build without the
// clones keeps the separate multiply and add (so that the sanitizer tests run
// that form), and no baseline clone ever calls the library's fma.
inline bool FusedMultiplyAdd() {
#if TOLMA_CPU_CLONED
  static const bool has = __builtin_cpu_supports("x86-64-v3");
  return has;
#else
  return false;
#endif
}

}  // namespace tolma
