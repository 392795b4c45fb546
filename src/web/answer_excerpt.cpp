/*
 * Caps an answer for log lines and notes how many characters were left out.
 */
#include "web/answer_excerpt.h"

QString answerExcerpt(const QString &answer)
{
    if (answer.size() <= kAnswerExcerptChars)
        return answer;
    return answer.left(kAnswerExcerptChars) + QStringLiteral("... (%1 more characters)").arg(answer.size() - kAnswerExcerptChars);
}
