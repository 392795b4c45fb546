#pragma once

#include "config_options.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The command line of gatebridge-sql.
struct ToolOptions {
    ConfigOptions config;
    std::optional<qint16> logMode;
    // One of the two actions.
    std::optional<std::pair<QString, QString>> query; // connection string, SQL
    std::optional<QString> userId;
    qint16 issueNo = 0;
};

// The options of `arguments` (without the program name), or nothing with `error` set.
std::optional<ToolOptions> parseToolOptions(const QStringList &arguments, QString &error);

QString toolUsage();
