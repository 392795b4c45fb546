/*
 * Collects port bytes until an ETX byte arrives or the empty-poll limit is used up, then decodes
 * them to text.
 */
#include "channels/read_until_etx.h"

#include "core/byte_text.h"
#include "platform/serial_port.h"

ReadBuffer ReadUntilEtx(SerialPort &port, int emptyPollLimit)
{
    ReadBuffer read;
    int emptyPolls = 0;
    while (!read.bytes.contains('\x03')) {
        read.bytes += port.input();
        const bool nothingWaiting = port.inBufferCount() == 0;
        // It stops only when nothing waits after the limit of empty polls; a limit of 0 stops at
        // the first empty poll.
        if (nothingWaiting && emptyPolls == emptyPollLimit)
            break;
        if (nothingWaiting) {
            ++emptyPolls;
            port.waitForInput(port.characterTimeMs());
        }
    }
    // All bytes are kept, including any that came after the ETX.
    read.text = BytesToText(read.bytes);
    return read;
}
