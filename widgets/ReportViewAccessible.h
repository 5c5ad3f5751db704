#pragma once

#include <QAccessibleWidget>

namespace vialwright {

class ReportView;

// The report view as a screen reader reads and edits it: a multi-line editable text whose
// characters, lines, words, sentences and paragraphs are told from the paragraphs around the
// offset asked for, never from the whole report. A view read as a report is read by its own
// lines (a potion each) and words, as the report box read as a report is; any other as a plain
// text box is read.
class ReportViewAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface
{
public:
    explicit ReportViewAccessible(ReportView* view);

    [[nodiscard]] QString text(QAccessible::Text t) const override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString& actionName) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int position) override;
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int offset) const override;
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    [[nodiscard]] ReportView* view() const;
    // The span of the unit of text around offset.
    [[nodiscard]] std::pair<qint64, qint64> boundaries(qint64 offset,
                                                       QAccessible::TextBoundaryType type) const;
    [[nodiscard]] std::pair<qint64, qint64> reportPieceAt(qint64 offset,
                                                          QAccessible::TextBoundaryType type) const;
};

// The interface of a ReportView, for the widget layer's accessibility factory; null for any
// other object.
[[nodiscard]] QAccessibleInterface* MakeReportViewAccessible(const QString& className,
                                                             QObject* object);

} // namespace vialwright
