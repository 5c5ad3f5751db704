#include "widgets/UpDown.h"

#include "widgets/AccessibleCache.h"
#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

namespace vialwright {

namespace {

// The name tells a screen reader what the arrow does, since it shows no text.
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType direction, const QString& name)
{
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(direction);
    arrow->setAccessibleName(name);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(UpDown::RepeatDelayMs);
    arrow->setAutoRepeatInterval(UpDown::RepeatIntervalMs);
    return arrow;
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    InstallAccessibility();
    setFocusPolicy(Qt::NoFocus);
    m_up = MakeArrow(this, Qt::UpArrow, QStringLiteral("Increase"));
    m_down = MakeArrow(this, Qt::DownArrow, QStringLiteral("Decrease"));
    // Each repeat of a held arrow is a click of its own, so holding gives single steps.
    connect(m_up, &QAbstractButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QAbstractButton::clicked, this, &UpDown::stepDown);
}

UpDown::~UpDown()
{
    if (m_associate)
        m_associate->removeEventFilter(this);
}

void UpDown::setAssociate(QLineEdit* field)
{
    if (m_associate == field)
        return;
    // A field is heard as a spin button only while it is bound, so a screen reader must be given
    // both the field let go and the one bound (which its text in the layout may have shown as a
    // plain text field already) afresh.
    if (m_associate) {
        m_associate->removeEventFilter(this);
        ForgetAccessible(m_associate);
    }
    disconnect(m_associateEdited);
    if (field)
        ForgetAccessible(field);
    m_associate = field;
    if (!field)
        return;
    field->installEventFilter(this);
    // A number typed into the field is the value a screen reader hears, since the next step
    // goes from it.
    m_associateEdited = connect(field, &QLineEdit::textChanged, this, &UpDown::tellValue);
    placeBesideAssociate();
    writeAssociate();
}

void UpDown::setConversion(Conversion conversion)
{
    m_conversion = std::move(conversion);
}

QLineEdit* UpDown::associate() const
{
    return m_associate;
}

void UpDown::setRange(int min, int max)
{
    m_min = min;
    m_max = std::max(min, max);
    setPosition(m_position);
}

int UpDown::min() const
{
    return m_min;
}
int UpDown::max() const
{
    return m_max;
}

void UpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    writeAssociate();
    tellValue();
}

int UpDown::position() const
{
    return m_position;
}

void UpDown::setWrap(bool wrap)
{
    m_wrap = wrap;
}
bool UpDown::wrap() const
{
    return m_wrap;
}

void UpDown::stepUp()
{
    step(+1);
}
void UpDown::stepDown()
{
    step(-1);
}

QAbstractButton* UpDown::upArrow() const
{
    return m_up;
}
QAbstractButton* UpDown::downArrow() const
{
    return m_down;
}

QSize UpDown::sizeHint() const
{
    return {15, 21};
}

void UpDown::step(int delta)
{
    const qint64 from = startingPosition();
    qint64 to = from + delta;
    if (to > m_max)
        to = m_wrap ? m_min : m_max;
    else if (to < m_min)
        to = m_wrap ? m_max : m_min;
    setPosition(int(to));
}

int UpDown::startingPosition() const
{
    if (!m_associate || !m_conversion)
        return m_position;
    const auto typed = m_conversion(m_associate->text());
    if (!typed)
        return m_position;
    return int(std::clamp<qint64>(*typed, m_min, m_max));
}

void UpDown::tellValue()
{
    const int value = startingPosition();
    if (value == m_toldValue)
        return;
    m_toldValue = value;
    QObject* spinButton = m_associate ? static_cast<QObject*>(m_associate.data()) : this;
    QAccessibleValueChangeEvent changed(spinButton, value);
    QAccessible::updateAccessibility(&changed);
}

void UpDown::writeAssociate()
{
    // Setting the same text again is no change, so the field reports none.
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

void UpDown::placeBesideAssociate()
{
    if (!m_associate || m_associate->parentWidget() != parentWidget())
        return;
    const QRect field = m_associate->geometry();
    const int ownWidth = testAttribute(Qt::WA_Resized) ? width() : sizeHint().width();
    setGeometry(field.right() + 1, field.top(), ownWidth, field.height());
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // A field in the middle of its destruction is no longer a QLineEdit, and is left alone.
    const auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && field == m_associate.data()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers == Qt::NoModifier &&
                (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                step(key->key() == Qt::Key_Up ? +1 : -1);
                return true;
            }
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
            placeBesideAssociate();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool UpDown::event(QEvent* event)
{
    // The arrows show no hint of their own; a screen reader gives them the up-down's.
    if (event->type() == QEvent::ToolTipChange) {
        m_up->setAccessibleDescription(toolTip());
        m_down->setAccessibleDescription(toolTip());
    }
    return QWidget::event(event);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

} // namespace vialwright
