#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Holds the program while a message box is open, as a box that blocks the thread would: the
// box's own window keeps working, and nothing else runs until it closes. Timer ticks and the
// readiness of sockets and serial ports that arrive meanwhile are kept (a port's bytes wait
// in the port) and delivered after the box, in the order they came; input meant for other
// windows (the tray icon, the main window) is dropped, as a modal box drops it.
// Work already queued as a call before the box opened is not held: the event loop offers no
// way to keep such a call back, and reader events cannot queue new ones while ports and
// timers are held.
class BoxHold : public QObject {
public:
    // Starts holding for `box` (and its child windows).
    explicit BoxHold(QWidget &box);
    // Stops holding and delivers what was held, oldest first.
    void release();
    ~BoxHold() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        int timerId; // 0: a socket became ready
    };

    bool belongsToBox(const QObject *object) const;
    void hold(QObject *receiver, int timerId);

    QWidget &m_box;
    QList<Held> m_held;
    bool m_holding = true;
};
