/*
 * Builds a call's web-lookup object on first use and cuts a read at its first ETX.
 */
#include "identify/normalization.h"

#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"

clsHAKSA_BT &Normalization::web()
{
    if (!m_web)
        m_web = std::make_unique<clsHAKSA_BT>(ctx);
    return *m_web;
}

QString textBeforeEtx(const QString &text)
{
    return text::left(text, text::find(text, QString(ctl::ETX)) - 1);
}
