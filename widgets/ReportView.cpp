/*
 * Holds a report's text, caret and selection, and passes each change on to the layout, the undo
 * steps, screen readers and the scroll bars. User edits run through replaceText, which keeps
 * document, layout and undo list in step; appendLines is the faster road for program output and
 * leaves no undo steps. The layout only learns of a change by being told, so it must hear of one
 * before anything asks it for lines again. Editing methods do nothing while the view is read-only,
 * whereas setPlainText and appendLines still work.
 */
#include "widgets/ReportView.h"

#include "widgets/Accessibility.h"
#include "widgets/AccessibleCache.h"
#include "widgets/Exceptions.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

namespace vialwright {

namespace {

constexpr qreal PointsPerInch = 72.0;

qint64 Breaks(QStringView text)
{
    return text.count(u'\n');
}

} // namespace

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent), m_layout(m_document)
{
    InstallAccessibility();
    // The scroll area may have been asked for its interface while it was being built, before it
    // was a report view.
    ForgetAccessible(this);
    QFont font(QStringLiteral("MS Sans Serif"), 10);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    // Read back from the widget, whose font has been resolved, instead of using the local one.
    m_layout.setFont(this->font());
    // Laying out a paragraph can change the scroll ranges in the middle of other work. During
    // placing the change is only noted, and during an adjustment it is ignored, so that
    // adjustScrollBars is not entered again from within itself.
    m_layout.setGeometryChanged([this] {
        if (m_placing)
            m_geometryWaiting = true;
        else if (!m_adjusting)
            adjustScrollBars();
    });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    updateTextWidth();
}

ReportView::~ReportView() = default;

// Lives for the length of a rewrite: the view is muted for accessibility meanwhile, and at the end
// one event carries the old and new text, each cut to ToldCharacters.
ReportView::Rewrite::Rewrite(ReportView& view) : m_view(view), m_told(QAccessible::isActive())
{
    // The old text is kept only for a screen reader, which is told what went.
    if (m_told)
        m_old = view.document().text(0, ToldCharacters);
    SetAccessibilityMuted(&m_view, true);
}

ReportView::Rewrite::~Rewrite()
{
    SetAccessibilityMuted(&m_view, false);
    // Without a reader at the start there is no old text to report, so one that arrives during the
    // rewrite gets no event.
    if (!m_told || !QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent change(&m_view, 0, m_old, m_view.document().text(0, ToldCharacters));
    QAccessible::updateAccessibility(&change);
}

void ReportView::addContextMenuAction(QAction* action)
{
    m_menuActions.append(action);
}

bool ReportView::isModified() const
{
    // The undo position stands for the text, so undoing back to the marked step makes the view
    // unmodified again. The mark -1 equals no position and keeps it modified.
    return m_unchangedAt != qint64(m_undo.position());
}

void ReportView::setModified(bool modified)
{
    m_unchangedAt = modified ? -1 : qint64(m_undo.position());
    // Otherwise the next typed letter could join the last step, leaving the position, and so the
    // unmodified state, as it was although the text differs.
    if (!modified)
        m_undo.keepSeparate();
}

void ReportView::setFocusMarked(bool on)
{
    m_focusMarked = on;
    update();
    viewport()->update();
}

void ReportView::setReadAsReport(bool on)
{
    if (m_readAsReport == on)
        return;
    m_readAsReport = on;
    ForgetAccessible(this);
}

void ReportView::clearReport()
{
    clear();
    setTabStopsInPoints({});
}

void ReportView::setPlainText(const QString& text)
{
    // Copying the whole old text is spared when no screen reader is there to be told.
    const QString removed = QAccessible::isActive() ? m_document.toPlainText() : QString();
    const QString inserted = WithLineFeeds(text);
    m_document.clear();
    m_document.append(inserted);
    m_layout.reset();
    m_undo.clear();
    // Matches the position of the emptied undo list, so the new text counts as unmodified.
    m_unchangedAt = 0;
    m_preedit.clear();
    m_layout.setPreedit(-1, 0, {});
    const qint64 oldCaret = m_caret;
    const qint64 oldAnchor = m_anchor;
    // Caret, anchor and top are reset before anyone is told, because the old values may lie
    // outside the new text. The old caret and anchor are kept for selectionMoved.
    m_caret = m_anchor = 0;
    m_verticalX = -1;
    m_topParagraph = 0;
    m_topLine = 0;
    m_topFraction = 0;
    tellTextChange(0, removed, inserted);
    adjustScrollBars();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit textChanged();
    selectionMoved(oldCaret, oldAnchor);
}

void ReportView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    viewport()->update();
}

void ReportView::appendLines(const QString& lines)
{
    // Counting the lines first would read a long piece once more: it goes in, and comes out
    // again in the rare case that it passes a limit.
    const qint64 characters = characterCount();
    const qint64 existingLines = lineCount();
    // The appended text continues the open last paragraph, so that one changes too and has to be
    // laid out again.
    const qint64 lastParagraph = m_document.paragraphCount() - 1;
    m_document.append(lines);
    if (m_document.characterCount() <= m_characterLimit && m_document.lineCount() <= m_lineLimit) {
        afterAppend(characters, lastParagraph, lines);
        return;
    }
    // Takes the whole piece out again; the layout has not been told yet, so it never sees the text
    // that was too long.
    m_document.remove(characters, m_document.characterCount() - characters);
    // Keep the lines that fit; the first one that does not fit raises the error.
    const QString text = WithLineFeeds(lines);
    qsizetype fits = 0;
    qint64 linesKept = existingLines;
    while (fits < text.size()) {
        const qsizetype lineBreak = text.indexOf(u'\n', fits);
        const qsizetype lineEnd = lineBreak < 0 ? text.size() : lineBreak + 1;
        // Only whole lines are kept. With 2 lines present and a limit of 4, "a\nb\nc\n" keeps
        // "a\nb\n" (fits is 4) and stops at "c".
        if (characters + lineEnd > m_characterLimit || linesKept + 1 > m_lineLimit)
            break;
        ++linesKept;
        fits = lineEnd;
    }
    if (fits > 0) {
        m_document.append(QStringView(text).first(fits));
        afterAppend(characters, lastParagraph, text.first(fits));
    }
    // Thrown last, when the kept lines are in place and announced, so a caller that catches it
    // finds the view in order.
    throw EOutOfResources(QStringLiteral("RichEdit line insertion error"));
}

void ReportView::afterAppend(qint64 end, qint64 lastParagraph, const QString& text)
{
    // One old paragraph is replaced by itself and what follows: if 5 paragraphs become 7,
    // paragraph 4 is replaced by 3.
    m_layout.documentChanged(lastParagraph, 1, m_document.paragraphCount() - lastParagraph);
    // As with a box whose undo is paused while its report goes in: no step, none kept.
    m_undo.clear();
    tellTextChange(end, {}, text);
    // Once for a run of pieces: the bars follow the text when the run lets events through.
    if (!m_adjustPending) {
        m_adjustPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is looked at again, since it may have been cleared before the queued
                // call runs.
                if (m_adjustPending)
                    adjustScrollBars();
            },
            Qt::QueuedConnection);
    }
    viewport()->update();
    emit textChanged();
}

// The one way for edits, undo and redo to change the text. The text must already have its breaks
// as '\n', because Breaks counts nothing else. The caret is left to the caller.
void ReportView::replaceText(qint64 position, qint64 length, const QString& text, bool undoable,
                             bool typed)
{
    // Both are read before the replacement, while the old text can still be found at its position.
    const QString removed = m_document.text(position, position + length);
    const qint64 paragraph = m_document.paragraphAt(position);
    m_document.replace(position, length, text);
    // A range with n breaks touches n + 1 paragraphs: replacing "b\nc" by "x" turns two into one.
    m_layout.documentChanged(paragraph, 1 + Breaks(removed), 1 + Breaks(text));
    // Undo and redo pass false here: recording them would throw away the steps still waiting for
    // redo.
    if (undoable)
        m_undo.record({position, removed, text, typed});
    afterTextChange(position, removed, text);
}

void ReportView::afterTextChange(qint64 position, const QString& removed, const QString& inserted)
{
    // A removal can leave the top paragraph past the end, so it is pulled back before the bars are
    // worked out from it.
    if (m_topParagraph >= m_document.paragraphCount()) {
        m_topParagraph = m_document.paragraphCount() - 1;
        m_topLine = 0;
    }
    tellTextChange(position, removed, inserted);
    adjustScrollBars();
    viewport()->update();
    emit textChanged();
}

void ReportView::setTabStopsInPoints(const QList<qreal>& points)
{
    m_tabPoints = points;
    // At 96 dots per inch a point is 96 / 72 pixels, so a stop at 36 points lands at pixel 48.
    const qreal pixelsPerPoint = logicalDpiX() / PointsPerInch;
    QList<QTextOption::Tab> tabs;
    tabs.reserve(points.size());
    for (const qreal point : points)
        tabs.append(QTextOption::Tab(point * pixelsPerPoint, QTextOption::LeftTab));
    if (tabs == m_layout.tabs())
        return;
    m_layout.setTabs(tabs);
    // New stops can wrap the paragraph differently, so the old line inside it may no longer exist.
    m_topLine = 0;
    adjustScrollBars();
    viewport()->update();
}

QList<qreal> ReportView::tabStopsInPoints() const
{
    const qreal pixelsPerPoint = logicalDpiX() / PointsPerInch;
    QList<qreal> points;
    for (const QTextOption::Tab& tab : m_layout.tabs())
        points.append(tab.position / pixelsPerPoint);
    return points;
}

void ReportView::showStart()
{
    setSelection(0, 0);
    m_verticalX = -1;
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    setTop(0, 0);
}

void ReportView::setCharacterLimit(qint64 characters)
{
    // A negative limit becomes zero. Text already present is not cut; appendLines checks the limit
    // when more comes in.
    m_characterLimit = std::max<qint64>(characters, 0);
}

void ReportView::setLineLimit(qint64 lines)
{
    m_lineLimit = std::max<qint64>(lines, 0);
}

QString ReportView::selectedText() const
{
    return m_document.text(selectionStart(), selectionEnd());
}

QMimeData* ReportView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

void ReportView::selectAll()
{
    setSelection(0, m_document.characterCount());
}

void ReportView::copy()
{
    if (!hasSelection())
        return;
    // The clipboard takes ownership of the new data object.
    QApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void ReportView::cut()
{
    if (m_readOnly || !hasSelection())
        return;
    // The copy has to come first, as it reads the selection that is then deleted.
    copy();
    deleteSelection();
}

void ReportView::paste()
{
    if (m_readOnly)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasText())
        insertText(data->text());
}

void ReportView::deleteSelection()
{
    removeSelection(false);
}

// With typed set, the removal may join a running Delete or Backspace step in the undo list;
// otherwise it is a step of its own.
void ReportView::removeSelection(bool typed)
{
    if (m_readOnly || !hasSelection())
        return;
    const qint64 start = selectionStart();
    replaceText(start, selectionEnd() - start, {}, true, typed);
    moveCaret(start, false);
    ensureCaretVisible();
}

void ReportView::insertText(const QString& given)
{
    if (m_readOnly)
        return;
    const QString text = WithLineFeeds(given);
    if (text.isEmpty() && !hasSelection())
        return;
    const qint64 start = selectionStart();
    replaceText(start, selectionEnd() - start, text, true);
    // Counted on the converted text: "a\r\nb" has 4 characters but moves the caret by 3.
    moveCaret(start + text.size(), false);
    ensureCaretVisible();
}

void ReportView::typeText(const QString& text)
{
    if (m_readOnly || text.isEmpty())
        return;
    // Replacing a selection or breaking a line is not plain typing, so it goes in as an untyped
    // edit.
    if (hasSelection() || text.contains(u'\n') || text.contains(u'\r') ||
        text.contains(QChar::ParagraphSeparator)) {
        insertText(text);
        return;
    }
    replaceText(m_caret, 0, text, true, true);
    moveCaret(m_caret + text.size(), false);
    ensureCaretVisible();
}

void ReportView::undo()
{
    if (m_readOnly)
        return;
    const ReportEdit* edit = m_undo.undo();
    if (!edit)
        return;
    // Copied, because replaceText emits textChanged, and a receiver that edits the view could
    // change the list the pointer leads into.
    const ReportEdit step = *edit;
    // If "ab" at 5 had been replaced by "xyz", 3 characters are taken out at 5, "ab" returns and
    // the caret goes to 7.
    replaceText(step.position, step.inserted.size(), step.removed, false);
    // As a text box leaves it: after the text put back, or where the typing was taken out.
    moveCaret(step.position + step.removed.size(), false);
    ensureCaretVisible();
}

void ReportView::redo()
{
    if (m_readOnly)
        return;
    const ReportEdit* edit = m_undo.redo();
    if (!edit)
        return;
    const ReportEdit step = *edit;
    // The same step forwards: "ab" goes out, "xyz" comes in and the caret ends at 8.
    replaceText(step.position, step.removed.size(), step.inserted, false);
    moveCaret(step.position + step.inserted.size(), false);
    ensureCaretVisible();
}

} // namespace vialwright
