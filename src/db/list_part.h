#pragma once

#include "core/runtime_error.h"

#include <QStringList>

// Part `index` (from 0) of a split text; throws subscriptOutOfRange() when there is none.
inline QString listPart(const QStringList &parts, qsizetype index)
{
    if (index < 0 || index >= parts.size())
        throw RuntimeError::subscriptOutOfRange();
    return parts[index];
}

// The entries of a setting list split at `separator`; an empty setting has none, and an
// empty entry (",," or a closing ",") names nothing and is left out.
inline QStringList settingEntries(const QString &setting, QChar separator)
{
    return setting.split(separator, Qt::SkipEmptyParts);
}
