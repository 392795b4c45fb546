/*
 * Rethrows the error being handled and names it, from the most specific kind to the least.
 */
#include "core/caught_error.h"

#include "core/runtime_error.h"

QString caughtErrorDescription()
{
    try {
        // Outside a catch block there is no error to rethrow, and std::terminate runs.
        throw;
    } catch (const RuntimeError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
