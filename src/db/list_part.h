#pragma once

#include "core/runtime_error.h"

#include <QStringList>

// The error of reading a part that a split or a row array does not have.
inline RuntimeError subscriptOutOfRange()
{
    return {9, QStringLiteral("Subscript out of range")};
}

// Part `index` (from 0) of a split text; throws subscriptOutOfRange() when there is none.
inline QString listPart(const QStringList &parts, qsizetype index)
{
    if (index < 0 || index >= parts.size())
        throw subscriptOutOfRange();
    return parts[index];
}

// The entries of a setting list split at `separator`; an empty setting has none, and an
// empty entry (",," or a closing ",") names nothing and is left out.
inline QStringList settingEntries(const QString &setting, QChar separator)
{
    return setting.split(separator, Qt::SkipEmptyParts);
}
