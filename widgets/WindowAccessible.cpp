/*
 * Picks the accessible interface for plain windows and for frames inside them. A window only gets
 * a different role, while a frame gets a panel that filters the children Qt would list. Each of
 * the panel's child queries builds that filtered list afresh, so positions and count follow the
 * current widgets and bindings.
 */
#include "widgets/WindowAccessible.h"

#include "widgets/UpDownAccessible.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace vialwright {

namespace {

class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(QWidget* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    [[nodiscard]] int childCount() const override { return int(heardChildren().size()); }

    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = heardChildren();
        // Positions count heard widgets only: with a label, a field and its bound up-down, the
        // count is 2 and index 2 gives null.
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The widget check has to come before the static_cast below, which checks nothing itself.
        // A widget that was left out gets -1 from the search.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(heardChildren().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    // The child widgets that Qt would present, in the same order, less those heard elsewhere.
    [[nodiscard]] QList<QWidget*> heardChildren() const
    {
        QList<QWidget*> children;
        // The base class is named on purpose: a plain childCount() or child() would reach the
        // overrides above, which call this method again without end.
        const int all = QAccessibleWidget::childCount();
        for (int i = 0; i < all; ++i) {
            QAccessibleInterface* iface = QAccessibleWidget::child(i);
            QObject* object = iface ? iface->object() : nullptr;
            if (object && object->isWidgetType() &&
                !HeardThroughItsField(static_cast<QWidget*>(object)))
                children << static_cast<QWidget*>(object);
        }
        return children;
    }
};

} // namespace

QAccessibleInterface* MakeWindowAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only the exact classes: anything built on them has an interface of its own.
    if (className == QLatin1String("QWidget") && widget->windowType() == Qt::Window)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QFrame") && !widget->isWindow())
        return new PanelAccessible(widget);
    return nullptr;
}

} // namespace vialwright
