/*
 * Filters every event of the application while a message box is open. Timer ticks and socket
 * readiness for objects outside the box are recorded in m_held and swallowed, input for other
 * windows is swallowed, and everything belonging to the box passes. release, called directly or by
 * the destructor, removes the filter once and replays the recorded ticks and readiness in the
 * order they came.
 */
#include "window/box_hold.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

BoxHold::BoxHold(QWidget &box) : m_box(box)
{
    QCoreApplication::instance()->installEventFilter(this);
}

BoxHold::~BoxHold()
{
    release();
}

void BoxHold::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    QCoreApplication::instance()->removeEventFilter(this);
    // m_held is emptied before any replay, so a later release finds nothing to deliver.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held) {
        // A receiver deleted while it was held leaves a null QPointer and is skipped.
        if (!h.receiver)
            continue;
        if (h.timerId != 0) {
            QTimerEvent tick(h.timerId);
            QCoreApplication::sendEvent(h.receiver, &tick);
            continue;
        }
        // Entries with timer id 0 are stored only by the socket branch, which passes a
        // QSocketNotifier, so this cast matches. The notifier is re-enabled before it gets its
        // event.
        auto *notifier = static_cast<QSocketNotifier *>(h.receiver.data());
        notifier->setEnabled(true);
        QEvent ready(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &ready);
    }
}

bool BoxHold::belongsToBox(const QObject *object) const
{
    // A window counts as the box's when it is the box's own window or is transient for it, such as
    // a dialog opened from the box.
    if (const auto *window = qobject_cast<const QWindow *>(object))
        return window == m_box.windowHandle() || (window->transientParent() == m_box.windowHandle());
    for (const QObject *o = object; o; o = o->parent())
        if (o == &m_box)
            return true;
    return false;
}

void BoxHold::hold(QObject *receiver, int timerId)
{
    for (const Held &h : std::as_const(m_held))
        if (h.receiver == receiver && h.timerId == timerId)
            return; // a repeating timer that ticked again: one tick stands for all
    m_held.append({receiver, timerId});
}

bool BoxHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every other event type, such as paint or layout, passes, so all windows still draw.
    if (type != QEvent::Timer && type != QEvent::SockAct && !isInput(type))
        return false;
    if (belongsToBox(watched))
        return false;
    if (type == QEvent::Timer) {
        hold(watched, static_cast<QTimerEvent *>(event)->timerId());
    } else if (type == QEvent::SockAct) {
        auto *notifier = qobject_cast<QSocketNotifier *>(watched);
        if (!notifier)
            return false;
        notifier->setEnabled(false); // the bytes wait; a ready socket would otherwise spin
        hold(notifier, 0);
    }
    return true;
}
