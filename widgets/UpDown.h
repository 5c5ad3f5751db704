#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace vialwright {

// Up-down arrows bound to an edit field: each step moves the position by one within its range
// and writes it into the field as decimal text. The arrows sit against the field's right edge,
// the Up and Down keys pressed in the field step like the arrows, and holding an arrow repeats
// single steps at a steady pace. The control never takes the focus. A screen reader hears the
// field and its up-down as one spin button, the field, whose value is the number a step would
// start from (UpDownAccessible); the arrows, asked for themselves, are the buttons "Increase" and
// "Decrease", described by the up-down's hint.
//
// A step starts from the number the field shows, brought into the range, so that a value typed
// into the field is stepped from; when the field holds no whole number, from the last position.
// How a text reads as a number is the owner's to say, so that the program has one conversion
// for every typed number; without it, every step starts from the last position.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    // Holding an arrow: the first repeat after this pause, then one step per interval, never
    // faster.
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    // The number a text shows, or none. A value beyond the range only needs to lie on the
    // correct side of it.
    using Conversion = std::function<std::optional<qint64>(QStringView text)>;

    explicit UpDown(QWidget* parent = nullptr);
    ~UpDown() override;

    void setAssociate(QLineEdit* field);
    void setConversion(Conversion conversion);
    [[nodiscard]] QLineEdit* associate() const;
    // Also brings the position into the new range.
    void setRange(int min, int max);
    [[nodiscard]] int min() const;
    [[nodiscard]] int max() const;
    // Brought into the range, and written into the field.
    void setPosition(int position);
    [[nodiscard]] int position() const;
    // The number a step starts from: the field's, brought into the range, or the last position
    // when the field holds no whole number.
    [[nodiscard]] int startingPosition() const;
    void setWrap(bool wrap);
    [[nodiscard]] bool wrap() const;

    void stepUp();
    void stepDown();

    [[nodiscard]] QAbstractButton* upArrow() const;
    [[nodiscard]] QAbstractButton* downArrow() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);
    void writeAssociate();
    // Tells a screen reader of a new starting position, once per change, whether a step or the
    // field's text made it, as a change of the field's value.
    void tellValue();
    void placeBesideAssociate();

    QAbstractButton* m_up = nullptr;
    QAbstractButton* m_down = nullptr;
    QPointer<QLineEdit> m_associate;
    QMetaObject::Connection m_associateEdited;
    Conversion m_conversion;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_toldValue = 0;
    bool m_wrap = false;
};

} // namespace vialwright
