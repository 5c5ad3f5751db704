#include "widgets/SpokenNotice.h"

#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace vialwright {

namespace {

void SetDescriptionUntold(QWidget* widget, const QString& description)
{
    const bool wasMuted = AccessibilityMuted(widget);
    SetAccessibilityMuted(widget, true);
    widget->setAccessibleDescription(description);
    SetAccessibilityMuted(widget, wasMuted);
}

// Gives the control its own description back as the focus leaves it, and then goes.
class DescriptionRestorer : public QObject
{
public:
    DescriptionRestorer(QWidget* control, QString own)
        : QObject(control), m_control(control), m_own(std::move(own))
    {
        control->installEventFilter(this);
    }

    static DescriptionRestorer* of(QWidget* control)
    {
        return control->findChild<DescriptionRestorer*>(QString(), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::FocusOut) {
            SetDescriptionUntold(m_control, m_own);
            deleteLater();
            m_control->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget* m_control;
    QString m_own;
};

void TellOnFocus(const QString& notice)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !QAccessible::isActive())
        return;
    if (!DescriptionRestorer::of(focus))
        new DescriptionRestorer(focus, focus->accessibleDescription());
    // The same notice twice in a row must be heard twice: a description set to what it already
    // is tells nothing.
    if (focus->accessibleDescription() == notice)
        SetDescriptionUntold(focus, QString());
    focus->setAccessibleDescription(notice);
}

// Tells the notice once the window is active again.
class NoticeOnActivation : public QObject
{
public:
    NoticeOnActivation(QWidget* window, QString notice)
        : QObject(window), m_notice(std::move(notice))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            // After the focus that the activation gives back has been told.
            QTimer::singleShot(0, parent(), [notice = m_notice] { TellOnFocus(notice); });
            deleteLater();
            parent()->removeEventFilter(this);
        }
        return false;
    }

private:
    QString m_notice;
};

} // namespace

void TellSpokenNotice(QWidget* window, const QString& notice)
{
    if (!QAccessible::isActive())
        return;
    if (window->isActiveWindow())
        TellOnFocus(notice);
    else
        new NoticeOnActivation(window, notice);
}

} // namespace vialwright
