/*
 * Reports a fixed position of 10 in the range 1 to 500 and no associated field; setters and steps
 * leave these values as they are.
 */
#include "UpDown.h"

#include <QLineEdit>

namespace vialwright {

UpDown::UpDown(QWidget* parent) : QWidget(parent) {}
UpDown::~UpDown() = default;
void UpDown::setAssociate(QLineEdit*) {}
QLineEdit* UpDown::associate() const { return nullptr; }
void UpDown::setRange(int, int) {}
int UpDown::min() const { return 1; }
int UpDown::max() const { return 500; }
void UpDown::setPosition(int) {}
int UpDown::position() const { return 10; }
void UpDown::setWrap(bool) {}
void UpDown::stepUp() {}
void UpDown::stepDown() {}

} // namespace vialwright
