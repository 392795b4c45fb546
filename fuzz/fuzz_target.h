#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A fuzz target: one function that takes arbitrary bytes and aborts when a property fails.
// Each target registers itself by name, so one source serves both the libFuzzer executable
// of that target and the corpus replay test, which links all of them.
using FuzzFunction = void (*)(const std::uint8_t *data, std::size_t size);

struct FuzzTarget {
    const char *name;
    FuzzFunction run;
};

int registerFuzzTarget(const char *name, FuzzFunction run);
const std::vector<FuzzTarget> &fuzzTargets();

// Stops the run with `what` on stderr when `condition` fails; libFuzzer keeps the input as a
// crash, the replay test fails on it.
void fuzzRequire(bool condition, const char *what);

#define GB_FUZZ_TARGET(name)                                                        \
    static void fuzz_##name(const std::uint8_t *data, std::size_t size);             \
    [[maybe_unused]] static const int registered_##name = registerFuzzTarget(#name, fuzz_##name); \
    static void fuzz_##name(const std::uint8_t *data, std::size_t size)
