#pragma once

#include "widgets/ReportDocument.h"
#include "widgets/ReportLayout.h"
#include "widgets/ReportUndo.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QPointF>
#include <QPointer>

class QAction;
class QMenu;
class QMimeData;
class QTextLayout;
class QTextLine;

namespace vialwright {

// The report box: editable plain text shown in its own font, word-wrapped, filled a whole piece
// at a time, that lays out only the lines in view, so that a report of a million lines shows as
// fast as its first page. It looks and answers as a plain text box does: the same page, caret,
// selection, keys, mouse, context menu, input methods and screen reader text. Tab moves the
// focus on rather than typing a tab.
//
// The box holds at most MaximumCharacters characters (each line break counts as one) and at
// most MaximumLines lines, the limits of the box it replaces, so that a report behaves alike
// in both.
class ReportView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumCharacters = 100'000'000;
    static constexpr qint64 MaximumLines = 1'500'000;
    static constexpr int ToldCharacters = 100'000;

    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // A new report written over the old one, told to a screen reader as one change: while it
    // lives, the box tells nothing of the pieces going in; when it goes, it tells the old text
    // replaced by the new, each up to its first ToldCharacters. A reader reads nothing from the
    // change itself, and one of tens of megabytes would keep it busy, deaf to keys, for seconds.
    class Rewrite
    {
    public:
        explicit Rewrite(ReportView& view);
        ~Rewrite();
        Rewrite(const Rewrite&) = delete;
        Rewrite& operator=(const Rewrite&) = delete;

    private:
        ReportView& m_view;
        QString m_old;
        bool m_told;
    };

    // Empties the box and drops its tab stops.
    void clearReport();

    // Appends whole lines, each ended by '\n', in one operation; the caret stays where it is.
    // The report's own filling is not an undo step. When a line would take the box past one of its
    // limits, the lines before it are kept, that line and the rest are not, and EOutOfResources
    // "RichEdit line insertion error" is raised.
    void appendLines(const QString& lines);

    // Tab stops for every paragraph, in points from the left edge of the text.
    void setTabStopsInPoints(const QList<qreal>& points);
    [[nodiscard]] QList<qreal> tabStopsInPoints() const;

    // The caret before the first character, nothing selected, the start in view.
    void showStart();

    // Characters and lines of the box as appendLines counts them.
    [[nodiscard]] qint64 characterCount() const { return m_document.characterCount(); }
    [[nodiscard]] qint64 lineCount() const { return m_document.lineCount(); }

    // The limits can be lowered, so that a test need not fill gigabytes.
    void setCharacterLimit(qint64 characters);
    [[nodiscard]] qint64 characterLimit() const { return m_characterLimit; }
    void setLineLimit(qint64 lines);
    [[nodiscard]] qint64 lineLimit() const { return m_lineLimit; }

    // Read as a report: a screen reader reads the box by the report's own lines (a potion each,
    // however it wraps on the screen) and by words that are the words (ReportWords), and Down,
    // Up, Ctrl+Left and Ctrl+Right move the caret by those same lines and words, Shift extending
    // the selection. Off (the default), the box reads and moves as any plain text box.
    void setReadAsReport(bool on);
    [[nodiscard]] bool readAsReport() const { return m_readAsReport; }

    // Adds action at the end of the box's standard context menu (Undo ... Select All), after a
    // separator. The box does not own it.
    void addContextMenuAction(QAction* action);

    // With a focus mark, the box draws a focus frame in the palette's highlight along its edge
    // while it has the focus. Off by default, as in any plain text box.
    void setFocusMarked(bool on);
    [[nodiscard]] bool focusMarked() const { return m_focusMarked; }

    // Whether the text was changed since it was set, or since it was last marked unchanged: as a
    // text box counts it, an edit undone back to that point is no change.
    [[nodiscard]] bool isModified() const;
    void setModified(bool modified);

    // As a plain text box has them.
    [[nodiscard]] QString toPlainText() const { return m_document.toPlainText(); }
    // Replaces the text; no undo step, the caret at the start.
    void setPlainText(const QString& text);
    void clear() { setPlainText({}); }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // Tab moves the focus on (the default here), or types a tab.
    void setTabChangesFocus(bool changes) { m_tabChangesFocus = changes; }
    [[nodiscard]] bool tabChangesFocus() const { return m_tabChangesFocus; }
    [[nodiscard]] const ReportDocument& document() const { return m_document; }

    // The caret and the selection, which runs from the anchor to the caret.
    [[nodiscard]] qint64 caretPosition() const { return m_caret; }
    [[nodiscard]] qint64 anchorPosition() const { return m_anchor; }
    [[nodiscard]] bool hasSelection() const { return m_caret != m_anchor; }
    [[nodiscard]] qint64 selectionStart() const { return std::min(m_caret, m_anchor); }
    [[nodiscard]] qint64 selectionEnd() const { return std::max(m_caret, m_anchor); }
    [[nodiscard]] QString selectedText() const;
    void setSelection(qint64 anchor, qint64 caret);
    void setCaretPosition(qint64 position) { setSelection(position, position); }
    // The caret's rectangle at position, in the view's coordinates.
    [[nodiscard]] QRect caretRect(qint64 position) const;
    [[nodiscard]] QRect caretRect() const { return caretRect(m_caret); }
    [[nodiscard]] QRectF caretRectF(qint64 position) const;
    // The position nearest to a point of the view.
    [[nodiscard]] qint64 positionAt(const QPointF& point) const;
    // Scrolls so that the caret is in view.
    void ensureCaretVisible();

    // The user's commands, as the keys and the context menu give them.
    void selectAll();
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();
    void deleteSelection();
    [[nodiscard]] bool isUndoAvailable() const { return m_undo.canUndo(); }
    [[nodiscard]] bool isRedoAvailable() const { return m_undo.canRedo(); }
    // Types text at the caret over the selection, as one edit the user can undo.
    void insertText(const QString& text);

    // The menu a right click shows: Undo, Redo, Cut, Copy, Paste, Delete, Select All. The
    // caller owns it.
    [[nodiscard]] QMenu* createStandardContextMenu(QWidget* parent = nullptr);
    // As a plain text box has it: the menu for a point of the view.
    [[nodiscard]] QMenu* createStandardContextMenu(const QPoint& position);

    // The first paragraph in view.
    [[nodiscard]] qint64 firstVisibleParagraph() const { return m_topParagraph; }
    // A paragraph laid out as the view shows it: its lines at the view's width and tab stops.
    [[nodiscard]] const QTextLayout* paragraphLayout(qint64 paragraph) const
    {
        return layoutOf(paragraph);
    }

    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    // What a copy, a cut and a drag take: exactly the characters of the selection, with a line
    // feed for each line break.
    [[nodiscard]] virtual QMimeData* createMimeDataFromSelection() const;

private:
    friend class ReportViewAccessible;

    // Where a paragraph's top lies in the view, for the paragraphs from the top one down.
    struct Placed
    {
        qint64 paragraph;
        qreal top;
    };

    // Text and geometry.
    void afterAppend(qint64 end, qint64 lastParagraph, const QString& text);
    void replaceText(qint64 position, qint64 length, const QString& text, bool undoable,
                     bool typed = false);
    // As one key types or deletes: runs of them are one step to undo.
    void typeText(const QString& text);
    void removeSelection(bool typed);
    void afterTextChange(qint64 position, const QString& removed, const QString& inserted);
    void adjustScrollBars();
    void setTop(qint64 paragraph, int line);
    void updateTextWidth();
    [[nodiscard]] qreal topOffset() const;
    // How far the view's top lies below the paragraph's top, for its first visible line.
    [[nodiscard]] qreal lineOffset(qint64 paragraph, int line) const;
    void placeTop(qint64 paragraph, int line);
    [[nodiscard]] int horizontalOffset() const;
    [[nodiscard]] Placed placeOf(qint64 paragraph) const;
    [[nodiscard]] QTextLayout* layoutOf(qint64 paragraph) const;
    [[nodiscard]] QTextLine lineAtPosition(qint64 position) const;

    // The caret and its moves.
    void moveCaret(qint64 position, bool keepAnchor);
    void selectionMoved(qint64 oldCaret, qint64 oldAnchor);
    void restartBlink();
    [[nodiscard]] qreal caretX(qint64 position) const;
    [[nodiscard]] qint64 nextPosition(qint64 position, bool words) const;
    [[nodiscard]] qint64 previousPosition(qint64 position, bool words) const;
    [[nodiscard]] qint64 verticalMove(qint64 position, int lines) const;
    [[nodiscard]] qint64 lineStartOf(qint64 position) const;
    [[nodiscard]] qint64 lineEndOf(qint64 position) const;
    [[nodiscard]] qint64 startOfWord(qint64 position) const;
    [[nodiscard]] qint64 endOfWord(qint64 position) const;
    [[nodiscard]] bool moveByKey(QKeyEvent* e);
    [[nodiscard]] bool moveAsReport(QKeyEvent* e);
    [[nodiscard]] qint64 reportWordStep(qint64 position, bool forward) const;
    [[nodiscard]] bool editByKey(QKeyEvent* e);
    void pageMove(int direction, bool keepAnchor);
    [[nodiscard]] bool isOurShortcut(QKeyEvent* e) const;

    // The mouse.
    void extendMouseSelection(const QPointF& point);
    void extendByWords(qint64 position, qreal x);
    void startDrag();
    void autoScroll();
    void setClipboardSelection();
    [[nodiscard]] bool overSelectedText(const QPointF& point) const;
    void dropText(const QMimeData* data, const QPointF& point, bool move, bool fromHere);

    // Screen readers.
    void tellCaret() const;
    void tellSelection() const;
    void tellTextChange(qint64 position, const QString& removed, const QString& inserted) const;

    ReportDocument m_document;
    mutable ReportLayout m_layout;
    ReportUndo m_undo;
    qint64 m_characterLimit = MaximumCharacters;
    qint64 m_lineLimit = MaximumLines;
    QList<qreal> m_tabPoints;
    bool m_readOnly = false;
    bool m_tabChangesFocus = true;
    bool m_readAsReport = false;
    bool m_focusMarked = false;
    // The undo position of the unchanged text; -1 when there is none.
    qint64 m_unchangedAt = 0;
    QList<QPointer<QAction>> m_menuActions;

    qint64 m_caret = 0;
    qint64 m_anchor = 0;
    // Where Up and Down aim, in the paragraph's coordinates; < 0 while not moving vertically.
    qreal m_verticalX = -1;
    // Where a run of Page Up and Page Down keeps the caret in the view.
    qreal m_pageY = 0;
    bool m_pageYValid = false;
    bool m_caretOn = false;
    QBasicTimer m_blinkTimer;

    qint64 m_topParagraph = 0;
    int m_topLine = 0;
    // What a scroll by whole pixels left over, as a text box keeps it.
    qreal m_topFraction = 0;
    bool m_adjusting = false;
    bool m_adjustPending = false;
    bool m_placing = false;
    bool m_geometryWaiting = false;

    // A mouse selection by words or lines, after a double or a triple click.
    enum class Unit
    {
        Character,
        Word,
        Paragraph
    };
    Unit m_mouseUnit = Unit::Character;
    qint64 m_unitStart = 0;
    qint64 m_unitEnd = 0;
    bool m_mousePressed = false;
    bool m_mightDrag = false;
    QPointF m_pressPoint;
    QPointF m_lastMousePoint;
    QBasicTimer m_tripleClickTimer;
    QPointF m_tripleClickPoint;
    QBasicTimer m_autoScrollTimer;
    qint64 m_dropCaret = -1;

    QString m_preedit;
    int m_preeditCaret = 0;
};

} // namespace vialwright
