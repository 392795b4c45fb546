#pragma once

#include <QString>

// What a decoded read is, as the site normalization tells its formats apart. `None` is a
// read that takes no site normalization: its text is the result as it is.
enum class InputType { None, Card, MobileId, MobileQr, RfCard };

// The type's name in the log lines: "BA", "MO", "MOT", "RF" (empty for None).
inline QString inputTypeName(InputType type)
{
    switch (type) {
    case InputType::Card: return QStringLiteral("BA");
    case InputType::MobileId: return QStringLiteral("MO");
    case InputType::MobileQr: return QStringLiteral("MOT");
    case InputType::RfCard: return QStringLiteral("RF");
    case InputType::None: break;
    }
    return {};
}
