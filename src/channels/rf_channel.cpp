/*
 * Runs the RF reader's receive events. Each pass looks up the site's row by LIB_NAME, frames a
 * read as that row says, refuses reads over the length limit and delivers what the row's rule
 * returns. The rule gets an RfRead that bundles the context, both ports, delivery, normalizer and
 * key routine, so it may beep, answer the reader or forward.
 */
#include "channels/rf_channel.h"

#include "channels/delivery.h"
#include "channels/read_limits.h"
#include "channels/rf_site_table.h"
#include "platform/serial_port.h"
#include "startup/context.h"
#include "startup/error_shell.h"

RfChannel::RfChannel(Context &ctx, SerialPort &port, Delivery &delivery, SerialPort &forwardPort)
    : GetNomalizeString(siteNormalizer(ctx)), m_ctx(ctx), m_port(port), m_delivery(delivery), m_forwardPort(forwardPort),
      m_frames(maxReadBytes(ctx))
{
}

void RfChannel::comReadRF_OnComm(int commEvent)
{
    if (commEvent != SerialPort::kReceive)
        return;
    do
        runGuarded(m_ctx, QStringLiteral("comReadRF_OnComm"), [this] { handleRead(); }, ErrorRecord::LineOnly);
    while (m_frames.hasPending());
}

void RfChannel::handleRead()
{
    const QString &site = m_ctx.settings.LIB_NAME;
    const RfRow &row = *siteRow(rfSiteRows(), site);
    const RfRule rule = row.ruleFor(site);
    if (!rule)
        return;
    const ReadBuffer read = m_frames.read(m_port, row.frame);
    if (refuseTooLong(m_ctx, read, QStringLiteral("comReadRF_OnComm")))
        return;
    const RfRead r{m_ctx, read, m_delivery, m_port, m_forwardPort, GetNomalizeString, GetMifareKey};
    m_delivery.DeliverResult(rule(r), ResultBox::RF);
}
