#pragma once

#include <QString>
#include <exception>

// The one error mechanism of the code base: a run-time error with a numeric code and a
// description. Each routine that owns an error handler catches it, stores the description
// in Context::LastErrorText, writes its error line and returns what it has so far.
class RuntimeError : public std::exception {
public:
    RuntimeError(int code, QString description)
        : m_code(code), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

    int code() const { return m_code; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The classic codes callers may see: a bad position or length, a value of the wrong kind.
    static RuntimeError invalidArgument() { return {5, QStringLiteral("Invalid procedure call or argument")}; }
    static RuntimeError typeMismatch() { return {13, QStringLiteral("Type mismatch")}; }
    static RuntimeError overflow() { return {6, QStringLiteral("Overflow")}; }
    // An index past the end of an array or a split text.
    static RuntimeError subscriptOutOfRange() { return {9, QStringLiteral("Subscript out of range")}; }
    // A value read from an object that is not there (an element an answer does not have).
    static RuntimeError objectNotSet() { return {91, QStringLiteral("Object variable or With block variable not set")}; }
    // A value read from a field that holds no value (a database NULL).
    static RuntimeError invalidUseOfNull() { return {94, QStringLiteral("Invalid use of Null")}; }
    // A recursion deeper than any real input needs.
    static RuntimeError outOfStackSpace() { return {28, QStringLiteral("Out of stack space")}; }

private:
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// What an error dialog shows about the error being handled; code 0 and an empty
// description when none is.
struct ErrorInfo {
    int code = 0;
    QString description;

    static ErrorInfo from(const RuntimeError &e) { return {e.code(), e.description()}; }
};
