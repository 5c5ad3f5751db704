#include "widgets/ReportBox.h"

#include "widgets/AccessibleCache.h"
#include "widgets/Accessibility.h"
#include "widgets/Exceptions.h"
#include "widgets/FocusMark.h"
#include "widgets/ReportWords.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace vialwright {

namespace {

constexpr qreal PointsPerInch = 72.0;

// Undo stays as it was for the user's own edits, but the report's filling is no undo step:
// the undo stack would keep a second copy of every line.
class UndoPaused
{
public:
    explicit UndoPaused(QTextDocument* document)
        : m_document(document), m_was(document->isUndoRedoEnabled())
    {
        m_document->setUndoRedoEnabled(false);
    }
    ~UndoPaused() { m_document->setUndoRedoEnabled(m_was); }
    UndoPaused(const UndoPaused&) = delete;
    UndoPaused& operator=(const UndoPaused&) = delete;

private:
    QTextDocument* m_document;
    bool m_was;
};

// A caret at the end would be carried along to the new end, selecting or scrolling after it,
// and placing it back afterwards costs a layout of the page in view. The box goes without a caret
// while lines go in, as QPlainTextEdit does for setPlainText, and gets it back where it was.
class CaretSetAside
{
public:
    explicit CaretSetAside(QPlainTextEdit& box) : m_box(box)
    {
        const QTextCursor caret = box.textCursor();
        if (!caret.atEnd() || caret.hasSelection())
            return;
        m_position = caret.position();
        m_box.setTextCursor(QTextCursor());
    }
    ~CaretSetAside()
    {
        if (m_position < 0)
            return;
        QTextCursor caret(m_box.document());
        caret.setPosition(m_position);
        m_box.setTextCursor(caret);
    }
    CaretSetAside(const CaretSetAside&) = delete;
    CaretSetAside& operator=(const CaretSetAside&) = delete;

private:
    QPlainTextEdit& m_box;
    int m_position = -1;
};

} // namespace

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent)
{
    InstallAccessibility();
    // The text edit may have been asked for its interface while it was being built, before it
    // was a report box.
    ForgetAccessible(this);
    QFont font(QStringLiteral("MS Sans Serif"), 10);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setReadOnly(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
}

ReportBox::~ReportBox() = default;

namespace {

// The start of the box's text, at most ToldCharacters long, with line feeds for its line breaks.
QString ToldText(const QTextDocument& document)
{
    QTextCursor start(const_cast<QTextDocument*>(&document));
    start.setPosition(std::min<int>(ReportBox::ToldCharacters, document.characterCount() - 1),
                      QTextCursor::KeepAnchor);
    QString text = start.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

ReportBox::Rewrite::Rewrite(ReportBox& box) : m_box(box), m_told(QAccessible::isActive())
{
    // The old text is kept only for a screen reader, which is told what went.
    if (m_told)
        m_old = ToldText(*box.document());
    SetAccessibilityMuted(&m_box, true);
}

ReportBox::Rewrite::~Rewrite()
{
    SetAccessibilityMuted(&m_box, false);
    if (!m_told || !QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent change(&m_box, 0, m_old, ToldText(*m_box.document()));
    QAccessible::updateAccessibility(&change);
}

void ReportBox::clearReport()
{
    clear();
    setTabStopsInPoints({});
}

void ReportBox::appendLines(const QString& lines)
{
    const qint64 characters = characterCount();
    const qint64 existingLines = lineCount();
    const qint64 breaks = lines.count(u'\n');
    if (characters + lines.size() <= m_characterLimit && existingLines + breaks <= m_lineLimit) {
        insertAtEnd(lines);
        return;
    }
    // Keep the lines that fit; the first one that does not fit raises the error.
    qsizetype fits = 0;
    qint64 linesKept = existingLines;
    while (fits < lines.size()) {
        const qsizetype lineBreak = lines.indexOf(u'\n', fits);
        const qsizetype lineEnd = lineBreak < 0 ? lines.size() : lineBreak + 1;
        if (characters + lineEnd > m_characterLimit || linesKept + 1 > m_lineLimit)
            break;
        ++linesKept;
        fits = lineEnd;
    }
    if (fits > 0)
        insertAtEnd(lines.first(fits));
    throw EOutOfResources(QStringLiteral("RichEdit line insertion error"));
}

void ReportBox::insertAtEnd(const QString& text)
{
    QTextDocument* doc = document();
    const UndoPaused undoPaused(doc);
    const CaretSetAside caretSetAside(*this);
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    // The scroll bars follow the text through queued calls. Left until the run is over, the
    // first scroll bar to appear narrows the view of a long report, and the box lays every line
    // out anew for the new width, keeping a layout object per line: some 300 bytes each.
    // Settled now, that happens while the report is short.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ReportBox::setTabStopsInPoints(const QList<qreal>& points)
{
    const qreal pixelsPerPoint = logicalDpiX() / PointsPerInch;
    QList<QTextOption::Tab> tabs;
    tabs.reserve(points.size());
    for (const qreal point : points)
        tabs.append(QTextOption::Tab(point * pixelsPerPoint, QTextOption::LeftTab));
    // The document's default option reaches every paragraph at once, however long the report.
    QTextOption option = document()->defaultTextOption();
    // Any change of the option lays the whole report out anew.
    if (option.tabs() == tabs)
        return;
    option.setTabs(tabs);
    document()->setDefaultTextOption(option);
}

QList<qreal> ReportBox::tabStopsInPoints() const
{
    const qreal pixelsPerPoint = logicalDpiX() / PointsPerInch;
    QList<qreal> points;
    for (const QTextOption::Tab& tab : document()->defaultTextOption().tabs())
        points.append(tab.position / pixelsPerPoint);
    return points;
}

void ReportBox::showStart()
{
    // Placing the caret anew costs a layout of the page in view; a fresh report has it in place.
    const QTextCursor caret = textCursor();
    if (caret.position() != 0 || caret.hasSelection()) {
        QTextCursor start(document());
        start.movePosition(QTextCursor::Start);
        setTextCursor(start);
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ReportBox::addContextMenuAction(QAction* action)
{
    m_menuActions.append(action);
}

void ReportBox::contextMenuEvent(QContextMenuEvent* event)
{
    // As the box's own menu: it pops up and goes when it closes.
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    for (QAction* action : std::as_const(m_menuActions)) {
        if (action)
            menu->addAction(action);
    }
    menu->popup(event->globalPos());
}

QMimeData* ReportBox::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    const QTextDocument* doc = document();
    // The document holds a line break as a paragraph separator, and no other character stands
    // for anything else: its raw text is the text, and a selection of it is a slice of that.
    const bool all =
        selection.selectionStart() == 0 && selection.selectionEnd() >= doc->characterCount() - 1;
    QString text = all ? doc->toRawText() : selection.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

namespace {

// Going on, the end of the word the position is in or the next one's; going back, the start of
// the word before: the caret passes exactly one word, which is what a screen reader then reads.
int WordStep(const QTextDocument& doc, int position, bool forward)
{
    const QTextBlock block = doc.findBlock(position);
    const int local = position - block.position();
    const QList<std::pair<int, int>> words = ReportWords(block.text());
    if (forward) {
        for (const auto& [start, end] : words) {
            if (end > local)
                return block.position() + end;
        }
        const QTextBlock next = block.next();
        return next.isValid() ? next.position() : block.position() + block.length() - 1;
    }
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (words[i].first < local)
            return block.position() + words[i].first;
    }
    const QTextBlock previous = block.previous();
    if (local > 0 || !previous.isValid())
        return block.position();
    const QList<std::pair<int, int>> before = ReportWords(previous.text());
    return previous.position() + (before.isEmpty() ? 0 : before.last().first);
}

} // namespace

void ReportBox::setReadAsReport(bool on)
{
    if (m_readAsReport == on)
        return;
    m_readAsReport = on;
    // A screen reader is given the interface that reads the box this way afresh.
    ForgetAccessible(this);
}

void ReportBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const Qt::KeyboardModifiers others = modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier);
    const bool control = modifiers & Qt::ControlModifier;
    // An Alt or Meta combination is a command, never text: one that no shortcut took is left
    // to the window rather than typed.
    if (others & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const int key = event->key();
    const bool lineKey = (key == Qt::Key_Down || key == Qt::Key_Up) && !control;
    const bool wordKey = (key == Qt::Key_Left || key == Qt::Key_Right) && control;
    if (!m_readAsReport || others || !(lineKey || wordKey)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor caret = textCursor();
    const QTextCursor::MoveMode mode = shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (lineKey) {
        const QTextBlock block = caret.block();
        const QTextBlock to = key == Qt::Key_Down ? block.next() : block.previous();
        if (to.isValid())
            caret.setPosition(to.position() + std::min(caret.positionInBlock(), to.length() - 1),
                              mode);
    } else {
        caret.setPosition(WordStep(*document(), caret.position(), key == Qt::Key_Right), mode);
    }
    setTextCursor(caret);
    event->accept();
}

bool ReportBox::event(QEvent* event)
{
    const bool handled = QPlainTextEdit::event(event);
    // The box's own paint event draws its frame; the viewport's paints go elsewhere.
    if (event->type() == QEvent::Paint && m_focusMarked && hasFocus()) {
        QPainter painter(this);
        DrawFocusMark(this, painter, rect());
    }
    return handled;
}

void ReportBox::setFocusMarked(bool on)
{
    m_focusMarked = on;
    update();
    viewport()->update();
}

void ReportBox::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    // The frame is thinner than the mark: the viewport's edge takes the rest of it.
    if (m_focusMarked && hasFocus()) {
        QPainter painter(viewport());
        DrawFocusMark(this, painter, viewport()->rect().adjusted(-1, -1, 1, 1));
    }
}

void ReportBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    update();
    viewport()->update();
}

void ReportBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    update();
    viewport()->update();
}

qint64 ReportBox::characterCount() const
{
    // The document counts one paragraph separator more than the text has.
    return document()->characterCount() - 1;
}

qint64 ReportBox::lineCount() const
{
    // Each line break ends one line; the last paragraph is open.
    return document()->blockCount() - 1;
}

void ReportBox::setCharacterLimit(qint64 characters)
{
    m_characterLimit = std::max<qint64>(characters, 0);
}

void ReportBox::setLineLimit(qint64 lines)
{
    m_lineLimit = std::max<qint64>(lines, 0);
}

} // namespace vialwright
