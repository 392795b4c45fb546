// Copy-data on Windows: WM_COPYDATA sent to the top-level window with the given title.
#include "platform/copy_data.h"

#include <windows.h>

namespace {

class WmCopyDataSink : public CopyDataSink {
public:
    CopyDataResult send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override
    {
        const QByteArray title = windowTitle.toLocal8Bit();
        HWND target = FindWindowA(nullptr, title.constData());
        if (!target)
            return CopyDataResult::NoReceiver;
        QByteArray buffer = record.data;
        COPYDATASTRUCT cds;
        cds.dwData = record.dwData;
        cds.cbData = record.cbData;
        cds.lpData = buffer.data();
        DWORD_PTR answer = 0;
        // A hung gate application must not hold the readers: the wait is bounded.
        if (!SendMessageTimeoutA(target, WM_COPYDATA, WPARAM(wParam), LPARAM(&cds), SMTO_ABORTIFHUNG,
                                 copydata::kHandledMs, &answer))
            return CopyDataResult::NotAnswering;
        return CopyDataResult::Handled;
    }
};

} // namespace

std::unique_ptr<CopyDataSink> makeCopyDataSink(const QString &)
{
    return std::make_unique<WmCopyDataSink>();
}
