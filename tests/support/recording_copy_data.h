#pragma once

#include "platform/copy_data.h"

#include <QList>

// Keeps every copy-data record it is sent; `answer` is what send returns.
class RecordingCopyDataSink : public CopyDataSink {
public:
    struct Sent {
        QString title;
        quint64 wParam;
        CopyDataRecord record;
    };
    CopyDataResult send(const QString &title, quint64 wParam, const CopyDataRecord &record) override
    {
        sent.append({title, wParam, record});
        return answer;
    }
    QList<Sent> sent;
    CopyDataResult answer = CopyDataResult::Handled;
};
