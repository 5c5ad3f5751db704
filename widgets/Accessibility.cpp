#include "widgets/Accessibility.h"

#include "widgets/Announcer.h"
#include "widgets/ControlShortcut.h"
#include "widgets/ReportBox.h"
#include "widgets/ReportBoxAccessible.h"
#include "widgets/ReportViewAccessible.h"
#include "widgets/StringGridAccessible.h"
#include "widgets/UpDownAccessible.h"
#include "widgets/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QVariant>

namespace vialwright {

namespace {

QAccessibleInterface* MakeReportBoxAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(ReportBox::staticMetaObject.className()))
        return nullptr;
    auto* box = static_cast<ReportBox*>(object);
    return box->readAsReport() ? new ReportBoxAccessible(box) : nullptr;
}

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object)
{
    for (const auto make :
         {MakeWindowAccessible, MakeUpDownFieldAccessible, MakeGridAccessible,
          MakeReportBoxAccessible, MakeReportViewAccessible, MakeShortcutButtonAccessible,
          MakeAnnouncerAccessible}) {
        if (QAccessibleInterface* iface = make(className, object))
            return iface;
    }
    return nullptr;
}

// The handler that was in place before this one: null for Qt's own delivery to the platform.
QAccessible::UpdateHandler g_next = nullptr;

void Deliver(QAccessibleEvent* event)
{
    if (g_next) {
        g_next(event);
        return;
    }
    // Qt delivers to the platform only while no handler is installed: this one steps aside for
    // the one event.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

constexpr char MutedProperty[] = "vialwrightAccessibilityMuted";

void HandleUpdate(QAccessibleEvent* event)
{
    if (AccessibilityMuted(event->object()))
        return;
    if (!TellGridEditorEvent(event, Deliver))
        Deliver(event);
}

} // namespace

void InstallAccessibility()
{
    // Qt keeps a list, not a set, of factories, and one handler: each goes in once.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        g_next = QAccessible::installUpdateHandler(HandleUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}

void SetAccessibilityMuted(QObject* object, bool muted)
{
    object->setProperty(MutedProperty, muted ? QVariant(true) : QVariant());
}

bool AccessibilityMuted(const QObject* object)
{
    return object && object->property(MutedProperty).toBool();
}

} // namespace vialwright
