// Copy-data on Windows: WM_COPYDATA sent to the top-level window with the given title.
#include "platform/copy_data.h"

#include <windows.h>

namespace {

class WmCopyDataSink : public CopyDataSink {
public:
    CopyDataResult send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override
    {
        // By the title's UTF-16 form: a title outside the ANSI code page is still found.
        HWND target = FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(windowTitle.utf16()));
        if (!target)
            return CopyDataResult::NoReceiver;
        // The receiver reads cbData bytes, never past the buffer.
        QByteArray buffer = record.data.leftJustified(qsizetype(record.cbData), '\0', true);
        COPYDATASTRUCT cds;
        cds.dwData = record.dwData;
        cds.cbData = record.cbData;
        cds.lpData = buffer.data();
        DWORD_PTR answer = 0;
        // A hung gate application must not hold the readers: the wait is bounded.
        if (!SendMessageTimeoutW(target, WM_COPYDATA, WPARAM(wParam), LPARAM(&cds), SMTO_NORMAL | SMTO_ABORTIFHUNG,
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
