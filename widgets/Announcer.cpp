#include "widgets/Announcer.h"

#include "widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <utility>

namespace vialwright {

namespace {

// The window's own result comes back only after a reader has dealt with the window's return;
// a window that never becomes active again still gets it after this long.
constexpr int LongestWaitForWindowMs = 2000;

} // namespace

QAccessibleInterface* MakeAnnouncerAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String("QWidget") && qobject_cast<Announcer*>(widget->parent()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

Announcer::Announcer(QWidget* window) : QWidget(window)
{
    InstallAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A pixel in the corner, under everything: a widget of no size counts as not showing.
    setGeometry(0, 0, 1, 1);
    lower();
    m_notification = new QWidget(this);
    m_notification->setObjectName(QStringLiteral("Notification"));
    m_notification->setGeometry(0, 0, 1, 1);
    // A reader speaks a notification's message, the label inside it, and keeps it in its list
    // of notices; the notification itself has no name of its own to say before it.
    m_message = new QLabel(m_notification);
    m_message->setGeometry(0, 0, 1, 1);
    QPalette unseen = m_message->palette();
    unseen.setColor(QPalette::WindowText, Qt::transparent);
    m_message->setPalette(unseen);
    m_notification->hide();
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &Announcer::showPending);
    window->installEventFilter(this);
}

void Announcer::announce(const QString& text)
{
    m_pending = text;
    if (!window()->isActiveWindow()) {
        showPendingIn(LongestWaitForWindowMs);
        return;
    }
    const qint64 active = m_sinceActivation.isValid() ? m_sinceActivation.elapsed()
                                                      : qint64(AnnouncerSettleMs);
    if (active < AnnouncerSettleMs)
        showPendingIn(AnnouncerSettleMs - active);
    else
        showPending();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate) {
        m_sinceActivation.start();
        if (m_pending)
            showPendingIn(AnnouncerSettleMs);
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::showPendingIn(qint64 ms)
{
    // One timer, started again: the latest wait is the one that counts.
    m_showTimer.start(int(ms));
}

void Announcer::showPending()
{
    m_showTimer.stop();
    if (!m_pending)
        return;
    // Hidden and shown again, so that the same result twice is told twice.
    m_notification->hide();
    m_message->setText(*std::exchange(m_pending, std::nullopt));
    m_notification->show();
}

} // namespace vialwright
