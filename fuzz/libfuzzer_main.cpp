// libFuzzer's entry points for an executable that links exactly one target.
#include "fuzz_target.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt's network and file code wants an application object; it lives for the whole run.
    static QCoreApplication app(*argc, *argv);
    fuzzRequire(fuzzTargets().size() == 1, "one fuzz target per executable");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzTargets().front().run(data, size);
    return 0;
}
