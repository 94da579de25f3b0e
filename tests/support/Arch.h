// What the tests must know of the architecture being built, in one place: the tests and the
// program they start are always built for the same one.
#pragma once
#include <cstddef>

namespace plenqtest {

#ifdef _WIN64
constexpr bool kIs64Bit = true;
// The process environment block: PEB.ProcessParameters, and in the parameters
// CurrentDirectory.DosPath (a UNICODE_STRING).
constexpr size_t kPebProcessParameters = 0x20;
constexpr size_t kParametersCurrentDirectory = 0x38;
#else
constexpr bool kIs64Bit = false;
constexpr size_t kPebProcessParameters = 0x10;
constexpr size_t kParametersCurrentDirectory = 0x24;
#endif

}  // namespace plenqtest
