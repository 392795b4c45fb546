#pragma once

#include <QString>

// The most of an answer a log line or a check message carries.
constexpr qsizetype kAnswerExcerptChars = 4096;

// `answer` as a log line carries it: whole up to kAnswerExcerptChars characters, else its
// start and a note of how much was left out, so a large answer (WEB_MAX_ANSWER_KB raised)
// cannot make a log line of its size.
QString answerExcerpt(const QString &answer);
