#include "widgets/StringGrid.h"

#include "widgets/AccessibleCache.h"
#include "widgets/FocusMark.h"
#include "widgets/Accessibility.h"
#include "widgets/StringGridAccessible.h"
#include "widgets/StringGridDelegate.h"
#include "widgets/StringGridHeader.h"
#include "widgets/StringGridModel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionHeader>
#include <QWheelEvent>

#include <algorithm>

namespace vialwright {

namespace {

// Row heights and column widths are given for the text area; the view counts its grid line
// into each cell.
constexpr int GridLine = 1;
// At most one title row and one title column: they are the header sections.
constexpr int MaxFixed = 1;
constexpr int WheelNotch = 120;
constexpr int DefaultColWidth = 64;
constexpr int DefaultRowHeight = 24;

// The editor has no frame of its own, which would not fit a cell: it shows the focus with the
// style's focus frame, also over an empty cell, where the caret alone is easily missed.
class CellEditor : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        DrawFocusMark(this, painter, rect());
    }
};

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), m_model(new StringGridModel(this)), m_rowHeight(DefaultRowHeight)
{
    InstallAccessibility();
    // The table view may have been asked for its interface while it was being built, before it
    // was a grid.
    ForgetAccessible(this);
    setItemDelegate(new StringGridDelegate(this));
    setHorizontalHeader(new StringGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new StringGridHeader(Qt::Vertical, this));
    setModel(m_model);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // The grid's own editor does all editing; the view must never open one of its own.
    setEditTriggers(NoEditTriggers);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Fixed cells are titles: a press on them neither selects nor moves anything.
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionsMovable(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(GridLine);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner) {
        m_corner->installEventFilter(this);
        connect(m_model, &StringGridModel::cornerTextChanged, m_corner,
                qOverload<>(&QWidget::update));
    }

    m_editor = new CellEditor(viewport());
    m_editor->setFrame(false);
    m_editor->installEventFilter(this);
    setFocusProxy(m_editor);
    connect(m_editor, &QLineEdit::textEdited, this, &StringGrid::onEditorEdited);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &StringGrid::placeEditor);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &StringGrid::placeEditor);

    m_model->setCols(5);
    m_model->setRows(5);
    m_model->setFixed(MaxFixed, MaxFixed);
    applySizes();
    moveSilently(1, 1);
}

StringGrid::~StringGrid() = default;

int StringGrid::colCount() const
{
    return m_model->cols();
}

void StringGrid::setColCount(int count)
{
    count = std::max(count, 1);
    if (count <= fixedCols())
        setFixedCols(count - 1);
    m_model->setCols(count);
    applySizes();
    tellCellsReplaced();
}

int StringGrid::rowCount() const
{
    return m_model->rows();
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 1);
    if (count <= fixedRows())
        setFixedRows(count - 1);
    if (m_row >= count)
        moveSilently(m_col, count - 1);
    m_model->setRows(count);
}

int StringGrid::fixedRows() const
{
    return m_model->fixedRows();
}

void StringGrid::setFixedRows(int count)
{
    count = std::clamp(count, 0, std::min(MaxFixed, rowCount() - 1));
    if (count == fixedRows())
        return;
    m_model->setFixed(fixedCols(), count);
    applySizes();
    tellCellsReplaced();
    moveSilently(m_col, std::max(m_row, count));
}

int StringGrid::fixedCols() const
{
    return m_model->fixedCols();
}

void StringGrid::setFixedCols(int count)
{
    count = std::clamp(count, 0, std::min(MaxFixed, colCount() - 1));
    if (count == fixedCols())
        return;
    m_model->setFixed(count, fixedRows());
    applySizes();
    tellCellsReplaced();
    moveSilently(count, fixedRows());
    scrollToTop();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

int StringGrid::col() const
{
    return m_col;
}

int StringGrid::row() const
{
    return m_row;
}

void StringGrid::setCurrentCell(int col, int row)
{
    moveSilently(col, row);
}

QString StringGrid::cell(int col, int row) const
{
    return m_model->text(col, row);
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    m_model->setText(col, row, text);
    if (col == m_col && row == m_row) {
        m_editor->setText(text);
        m_editor->selectAll();
    }
    if ((col == 0 && row == m_row) || (row == 0 && col == m_col))
        describeCurrentCell();
}

void StringGrid::replaceCurrentText(const QString& text)
{
    m_model->setText(m_col, m_row, text);
    // The change is usually just before the caret, where the user typed: keep the caret's
    // distance from the end.
    const int fromEnd = int(m_editor->text().size()) - m_editor->cursorPosition();
    m_editor->setText(text);
    m_editor->setCursorPosition(std::max(0, int(text.size()) - fromEnd));
}

QRect StringGrid::cellScreenRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return QRect();
    const bool fixedCol = col < fixedCols();
    const bool fixedRow = row < fixedRows();
    if (fixedCol && fixedRow) {
        if (!m_corner)
            return QRect();
        return QRect(mapToGlobal(m_corner->geometry().topLeft()), m_corner->size());
    }
    if (fixedRow || fixedCol) {
        const QHeaderView* header = fixedRow ? horizontalHeader() : verticalHeader();
        const int section = fixedRow ? col - fixedCols() : row - fixedRows();
        const int start = header->sectionViewportPosition(section);
        const QRect area = fixedRow
                               ? QRect(start, 0, header->sectionSize(section), header->height())
                               : QRect(0, start, header->width(), header->sectionSize(section));
        return area.translated(header->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    return visualRect(m_model->cellIndex(col, row))
        .translated(viewport()->mapToGlobal(QPoint(0, 0)));
}

void StringGrid::setDefaultRowHeight(int pixels)
{
    m_rowHeight = std::max(pixels, 0);
    QHeaderView* rows = verticalHeader();
    rows->setDefaultSectionSize(m_rowHeight + GridLine);
    for (int section = 0; section < rows->count(); ++section)
        rows->resizeSection(section, m_rowHeight + GridLine);
    applySizes();
}

void StringGrid::setColWidth(int col, int pixels)
{
    if (col < 0)
        return;
    if (col >= m_colWidths.size())
        m_colWidths.resize(col + 1, DefaultColWidth);
    m_colWidths[col] = std::max(pixels, 0);
    applySizes();
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The table view would tell a screen reader of the new cell by its own numbering of the
    // table's children, which is not the grid's, and adds nothing else.
    QAbstractItemView::currentChanged(current, previous);
    if (!current.isValid())
        return; // only while the model starts afresh; the grid sets the cell again
    m_col = m_model->colOf(current);
    m_row = m_model->rowOf(current);
    m_focusJustEntered = false;
    {
        const QScopedValueRollback moving(m_cellMoving, true);
        showCurrentInEditor();
    }
    // Told once the editor holds the cell's text, so that the reader finds it whole.
    tellCurrentCell();
}

void StringGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Only the current cell is ever selected, and its focus tells it (tellCurrentCell); the table
    // view's own notice would name the wrong child.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void StringGrid::tellCurrentCell()
{
    // Told as a focus on the new cell, but only while the grid has the focus: a move made while
    // another control has it (a change of the fixed columns made from there) must not take a
    // screen reader away from that control.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const auto* table =
        dynamic_cast<StringGridAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!table)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(table->indexOfCell(m_col, m_row));
    QAccessible::updateAccessibility(&focus);
    m_cellFocusTold = true;
}

void StringGrid::tellCellsReplaced()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid())
        moveByUser(m_model->colOf(pressed), m_model->rowOf(pressed), Leave::BeforeMove);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // No dragging across cells: only a press moves the current cell.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void StringGrid::wheelEvent(QWheelEvent* event)
{
    event->accept();
    m_wheelRemainder += event->angleDelta().y();
    while (m_wheelRemainder >= WheelNotch) {
        m_wheelRemainder -= WheelNotch;
        moveByUser(m_col, m_row - 1, Leave::AfterMove);
    }
    while (m_wheelRemainder <= -WheelNotch) {
        m_wheelRemainder += WheelNotch;
        moveByUser(m_col, m_row + 1, Leave::AfterMove);
    }
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Keys come here when the editor had no use for them. The view's own handling would move
    // the current cell unannounced, so a key that moves nothing goes on to the parent.
    if (!navigate(event))
        event->ignore();
}

void StringGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeEditor();
}

void StringGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    placeEditor();
}

void StringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeEditor();
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        navigate(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_editor && event->type() == QEvent::FocusIn) {
        m_focusJustEntered = true;
        m_cellFocusTold = false;
        describeCurrentCell();
    }
    if (watched == m_corner && m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool StringGrid::isMovable(int col, int row) const
{
    return col >= fixedCols() && col < colCount() && row >= fixedRows() && row < rowCount();
}

void StringGrid::moveByUser(int col, int row, Leave when)
{
    if (!isMovable(col, row) || (col == m_col && row == m_row))
        return;
    const int leftCol = m_col;
    const int leftRow = m_row;
    const QString leftText = cell(leftCol, leftRow);
    if (when == Leave::AfterMove)
        moveSilently(col, row);
    emit cellTextEdited(leftCol, leftRow, leftText);
    // The receiver may have changed the grid before the pressed cell becomes current; a cell it
    // took away is refused there.
    if (when == Leave::BeforeMove)
        moveSilently(col, row);
}

void StringGrid::moveSilently(int col, int row)
{
    const QModelIndex index = m_model->cellIndex(col, row);
    if (!index.isValid())
        return;
    if (index == currentIndex()) {
        m_col = col;
        m_row = row;
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool StringGrid::navigate(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;

    // Left and Right move the caret, and the cell only from the caret's end of the text or
    // when the whole text is selected, so that a cell just entered can be passed through.
    const QString text = m_editor->text();
    const bool allSelected = !text.isEmpty() && m_editor->selectedText() == text;
    const bool noSelection = !m_editor->hasSelectedText();
    const int caret = m_editor->cursorPosition();
    const bool atStart = allSelected || (noSelection && caret == 0);
    const bool atEnd = allSelected || (noSelection && caret == text.size());

    const int page = std::max(1, viewport()->height() / (m_rowHeight + GridLine));
    int col = m_col;
    int row = m_row;
    switch (event->key()) {
    case Qt::Key_Up:
        row -= 1;
        break;
    case Qt::Key_Down:
        row += 1;
        break;
    case Qt::Key_PageUp:
        row = std::max(fixedRows(), row - page);
        break;
    case Qt::Key_PageDown:
        row = std::min(rowCount() - 1, row + page);
        break;
    case Qt::Key_Home:
        if (!control)
            return false;
        col = fixedCols();
        row = fixedRows();
        break;
    case Qt::Key_End:
        if (!control)
            return false;
        col = colCount() - 1;
        row = rowCount() - 1;
        break;
    case Qt::Key_Left:
        if (shift || control || !atStart)
            return false;
        col -= 1;
        break;
    case Qt::Key_Right:
        if (shift || control || !atEnd)
            return false;
        col += 1;
        break;
    default:
        return false;
    }
    moveByUser(col, row, Leave::AfterMove);
    return true;
}

void StringGrid::onEditorEdited(const QString& text)
{
    m_model->setText(m_col, m_row, text);
    scrollTo(m_model->cellIndex(m_col, m_row)); // typing into a cell scrolled away shows it
    emit cellTextEdited(m_col, m_row, text);
}

void StringGrid::showCurrentInEditor()
{
    // Named first, so that the new text is told as the new cell's.
    describeCurrentCell();
    m_editor->setText(cell(m_col, m_row));
    m_editor->selectAll();
    placeEditor();
}

void StringGrid::describeCurrentCell()
{
    // The focus stays in the editor while the current cell moves, so the editor is what a screen
    // reader presents once the grid has the focus: it is named by the titles of its cell, the
    // first cell of its row and the cell of the first row in its column, and tells the grid's
    // hint.
    QStringList titles;
    if (m_col > 0 && m_row > 0)
        titles << cell(0, m_row);
    if (m_row > 0)
        titles << cell(m_col, 0);
    titles.removeAll(QString());
    const QString name = titles.join(QStringLiteral(", "));
    // Setting a name tells a screen reader, even the same name again.
    if (m_editor->accessibleName() != name)
        m_editor->setAccessibleName(name);
    const QString description =
        accessibleDescription().isEmpty() ? toolTip() : accessibleDescription();
    if (m_editor->accessibleDescription() != description)
        m_editor->setAccessibleDescription(description);
}

void StringGrid::placeEditor()
{
    if (!m_editor)
        return; // the base class lays out before the constructor has made the editor
    const QModelIndex index = m_model->cellIndex(m_col, m_row);
    if (!index.isValid()) {
        m_editor->hide();
        return;
    }
    m_editor->setGeometry(visualRect(index));
    m_editor->show();
}

void StringGrid::applySizes()
{
    const auto width = [this](int col) {
        return (col < m_colWidths.size() ? m_colWidths[col] : DefaultColWidth) + GridLine;
    };
    QHeaderView* top = horizontalHeader();
    QHeaderView* left = verticalHeader();
    top->setDefaultSectionSize(DefaultColWidth + GridLine);
    for (int col = fixedCols(); col < colCount(); ++col)
        top->resizeSection(col - fixedCols(), width(col));
    top->setFixedHeight(m_rowHeight + GridLine);
    left->setDefaultSectionSize(m_rowHeight + GridLine);
    left->setFixedWidth(width(0));
    top->setVisible(fixedRows() > 0);
    left->setVisible(fixedCols() > 0);
    placeEditor();
}

void StringGrid::paintCorner()
{
    // The view's corner button knows no text; here it shows the cell where the fixed row and
    // the fixed column meet, drawn like the other header sections.
    QPainter painter(m_corner);
    QStyleOptionHeader option;
    // Styled as the header beside it: the button itself is disabled so that it selects nothing.
    option.initFrom(horizontalHeader());
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    option.rect = m_corner->rect();
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = cell(0, 0);
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}

} // namespace vialwright
