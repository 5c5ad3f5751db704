#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QAccessibleInterface;
class QLabel;

namespace vialwright {

// Tells a screen reader a short result without moving the focus ("10 potions"). The text shows
// as a notification in a status region of the window, which a reader speaks as it shows, as it
// does a desktop's notices. Nothing of it is drawn: a sighted user sees the result itself.
//
// A window that is not active, as while a progress box has the focus, gets the text once it is
// active again and a reader has had a moment to present its return: told before that, the result
// would be cut short by the window's title and focus, or heard before them.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void announce(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPending();
    void showPendingIn(qint64 ms);

    QWidget* m_notification = nullptr;
    QLabel* m_message = nullptr;
    std::optional<QString> m_pending;
    QElapsedTimer m_sinceActivation;
    QTimer m_showTimer;
};

// How long after the window becomes active a result waits.
inline constexpr int AnnouncerSettleMs = 300;

// The status region and its notification as a screen reader sees them; null for any other
// object (InstallAccessibility).
[[nodiscard]] QAccessibleInterface* MakeAnnouncerAccessible(const QString& className,
                                                            QObject* object);

} // namespace vialwright
