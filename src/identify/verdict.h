#pragma once

#include <QString>

// What identification decided for a read: a user ID to hand on, a rejection text (handed on
// like an ID: the gate application shows it), or nothing to hand on.
struct Verdict {
    enum class Kind { Id, Rejection, Nothing };
    Kind kind = Kind::Nothing;
    QString text;

    static Verdict nothing() { return {}; }
    static Verdict rejection(const QString &text) { return {Kind::Rejection, text}; }
    // An ID; the empty text is nothing to hand on.
    static Verdict id(const QString &text) { return text.isEmpty() ? nothing() : Verdict{Kind::Id, text}; }
};
