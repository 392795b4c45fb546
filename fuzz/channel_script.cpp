#include "channel_script.h"

#include "fuzz_target.h"
#include "platform/serial_port.h"

namespace {

constexpr int kRounds = 8;
constexpr int kChunksPerRound = 6;
// The longest a channel waits for a read's end, in empty polls (원광's RF reader), and a
// margin for the polls of the read's own bytes.
constexpr qint64 kLongestLimit = 2000 + 3000;

} // namespace

ChannelScript::ChannelScript(FuzzInput &in, const QStringList &sites)
    : site(sites[in.pick(int(sites.size()))]), traceLines(in.byte() & 1)
{
}

void ChannelScript::play(FuzzInput &in, ChannelRig &rig, const std::function<void(int)> &onReceive) const
{
    rig.ctx.LogMode = traceLines ? 9 : 0;
    qint64 bytes = 0, delays = 0;
    for (int round = 0; round < kRounds && !in.empty(); ++round) {
        const int chunks = 1 + in.pick(kChunksPerRound);
        for (int c = 0; c < chunks; ++c) {
            const int afterPolls = in.byte() * 13;
            const QByteArray chunk = in.bytes(96);
            rig.port.arrive(chunk, afterPolls);
            bytes += chunk.size();
            delays += afterPolls;
        }
        onReceive(in.pick(4) == 0 ? SerialPort::kReceive + 1 : SerialPort::kReceive);
        const qint64 reads = bytes + round + 2;
        fuzzRequire(rig.port.polls + rig.port.waits <= 2 * (delays + reads * kLongestLimit),
                    "a receive event ends after a bounded number of polls");
    }
}
