/*
 * Adds nothing to QPlainTextEdit's behaviour beyond passing the parent on.
 */
#include "ReportBox.h"

namespace vialwright {

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent) {}
ReportBox::~ReportBox() = default;

} // namespace vialwright
