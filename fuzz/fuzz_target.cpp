/*
 * Holds the registry of named targets and the abort used when a property fails.
 */
#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<FuzzTarget> &registry()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready.
    static std::vector<FuzzTarget> targets;
    return targets;
}

} // namespace

int registerFuzzTarget(const char *name, FuzzFunction run)
{
    registry().push_back({name, run});
    return int(registry().size());
}

const std::vector<FuzzTarget> &fuzzTargets()
{
    return registry();
}

void fuzzRequire(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}
