#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// One code page as the system's converter sees it, one character at a time. It only
// converts; what counts as a character of the code page (the round trip) is AnsiCodec's rule.
class CodePage {
public:
    explicit CodePage(const QString &name);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    // False when the system has no converter for the code page.
    bool ok() const;
    // The bytes of one UTF-16 unit; empty when the code page lacks it.
    QByteArray encode(char16_t c);
    // The one UTF-16 unit exactly these `n` bytes convert to; none when they convert to
    // nothing, to more than one unit, or leave bytes over.
    std::optional<char16_t> decode(const char *bytes, qsizetype n);

private:
    struct Converter;
    std::unique_ptr<Converter> m_converter;
};
