#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;
class QTextBlock;

namespace vialwright {

// What a screen reader reads of the report box: its text, caret and selection, with a line that
// is the report's own line (one potion, however it wraps on the screen) and words that are the
// words (runs of letters and digits, with the apostrophes and hyphens inside them). Every
// boundary is found within the one line concerned, so that reading never copies the whole report.
class ReportBoxAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit ReportBoxAccessible(QPlainTextEdit* box);

    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override;
    // The control's shortcut (SetControlShortcut), as the binding of its first action.
    [[nodiscard]] QStringList keyBindingsForAction(const QString& actionName) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int position) override;
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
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
    [[nodiscard]] QPlainTextEdit* box() const;
    // The piece of text of the given kind around offset: [start, end).
    [[nodiscard]] std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType boundary) const;
    [[nodiscard]] std::pair<int, int> wordAt(const QTextBlock& block, int offset) const;
};

} // namespace vialwright
