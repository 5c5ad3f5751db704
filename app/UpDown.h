#pragma once

#include <QWidget>

class QLineEdit;

namespace vialwright {

// Up-down arrows bound to an edit field: each step moves the position by one within its range
// and writes it into the field as decimal text.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);
    ~UpDown() override;

    void setAssociate(QLineEdit* field);
    [[nodiscard]] QLineEdit* associate() const;
    void setRange(int min, int max);
    [[nodiscard]] int min() const;
    [[nodiscard]] int max() const;
    void setPosition(int position);
    [[nodiscard]] int position() const;
    void setWrap(bool wrap);

    void stepUp();
    void stepDown();
};

} // namespace vialwright
