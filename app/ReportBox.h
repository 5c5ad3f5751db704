#pragma once

#include <QList>
#include <QPlainTextEdit>

namespace vialwright {

// The report box: editable rich text shown in its own font, filled a whole piece at a time.
class ReportBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReportBox(QWidget* parent = nullptr);
    ~ReportBox() override;
};

} // namespace vialwright
