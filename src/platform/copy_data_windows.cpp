// Copy-data on Windows: WM_COPYDATA sent to the top-level window with the given title.
#include "platform/copy_data.h"

#include <windows.h>

namespace {

// As on Linux, a receiver that does not answer within this time does not hold the service.
constexpr UINT kHandledMs = 5000;

class WmCopyDataSink : public CopyDataSink {
public:
    bool send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override
    {
        // By the title's UTF-16 form: a title outside the ANSI code page is still found.
        HWND target = FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(windowTitle.utf16()));
        if (!target)
            return false;
        // The receiver reads cbData bytes, never past the buffer.
        QByteArray buffer = record.data.leftJustified(qsizetype(record.cbData), '\0', true);
        COPYDATASTRUCT cds;
        cds.dwData = record.dwData;
        cds.cbData = record.cbData;
        cds.lpData = buffer.data();
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(target, WM_COPYDATA, WPARAM(wParam), LPARAM(&cds), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            kHandledMs, &answer);
        return true;
    }
};

} // namespace

std::unique_ptr<CopyDataSink> makeCopyDataSink(const QString &)
{
    return std::make_unique<WmCopyDataSink>();
}
