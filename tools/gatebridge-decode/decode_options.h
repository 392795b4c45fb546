#pragma once

#include "config_options.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The command line of gatebridge-decode.
struct DecodeOptions {
    QString channel;
    ConfigOptions config;
    std::optional<QDateTime> now;
    std::optional<qint16> logMode;
    QList<QByteArray> chunks; // one per poll of the port
    QString captureFile;      // replay its reads instead of chunks
    std::optional<QString> makeQr; // the fields of a reference QR code to make
    quint64 nonce = 0;             // of that code; 0: a random one
};

// The options of `arguments` (without the program name), or nothing with `error` set.
std::optional<DecodeOptions> parseDecodeOptions(const QStringList &arguments, QString &error);

QString decodeUsage();
