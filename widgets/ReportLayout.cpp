/*
 * Lays out a report's paragraphs on demand and keeps two things: a cache of recent layouts, and a
 * count of the extra lines each paragraph wraps into. Laying out a paragraph feeds its line count
 * into a Fenwick tree, through which paragraph numbers and visual lines are turned into each other
 * without walking the report. A new font, tab list or width drops both, while a change of the text
 * must be passed on through documentChanged, since the document itself sends no notice. Making a
 * layout can call the geometry callback, so merely asking for one may move the scroll bars.
 */
#include "widgets/ReportLayout.h"

#include "widgets/ReportDocument.h"

#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace vialwright {

namespace {

// Layouts kept: a few pages' worth; the oldest half goes when they are all taken, so a layout
// handed out for the page being painted stays.
constexpr qsizetype LayoutsKept = 1024;

} // namespace

ReportLayout::ReportLayout(const ReportDocument& document) : m_document(document)
{
    // A single word wider than the line is broken inside, so that it wraps instead of running past
    // the margin.
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

ReportLayout::~ReportLayout() = default;

void ReportLayout::setFont(const QFont& font)
{
    // Equal fonts can still differ in which properties were set explicitly, so the resolve mask is
    // compared as well.
    if (font == m_font && font.resolveMask() == m_font.resolveMask())
        return;
    m_font = font;
    reset();
}

void ReportLayout::setTabs(const QList<QTextOption::Tab>& tabs)
{
    if (tabs == m_option.tabs())
        return;
    m_option.setTabs(tabs);
    reset();
}

void ReportLayout::setTextWidth(int width)
{
    if (width == m_textWidth)
        return;
    m_textWidth = width;
    reset();
}

void ReportLayout::setPreedit(qint64 paragraph, int offset, const QString& text)
{
    if (paragraph == m_preeditParagraph && offset == m_preeditOffset && text == m_preeditText)
        return;
    // The old paragraph has to be laid out again to lose the composed text, and the new one to
    // show it. An empty text means that composing has ended.
    const qint64 old = m_preeditParagraph;
    m_preeditParagraph = text.isEmpty() ? -1 : paragraph;
    m_preeditOffset = offset;
    m_preeditText = text;
    m_layouts.erase(old);
    m_layouts.erase(paragraph);
}

void ReportLayout::documentChanged(qint64 first, qint64 removed, qint64 added)
{
    if (removed == added) {
        // Their counts stay until they are laid out again, so that typing into a wrapped line
        // leaves the scroll bar as it is.
        for (qint64 p = first; p < first + removed; ++p)
            m_layouts.erase(p);
        return;
    }
    // The paragraphs after the change move: their layouts go, their counts move with them.
    std::erase_if(m_layouts, [first](const auto& entry) { return entry.first >= first; });
    if (m_extra.empty() || first >= qint64(m_extra.size()))
        return;
    // A change that runs to the end of the counted paragraphs (a report growing) cuts them
    // there: the tree's nodes up to the cut cover nothing after it.
    if (first + removed >= qint64(m_extra.size())) {
        // With 10 counted paragraphs, a change of the last one (first 9, removed 1) leaves 9
        // counts. Paragraphs from 9 on then count one line each until setExtraLines widens the
        // arrays again, so appending does not rebuild the tree here.
        for (auto i = size_t(first); i < m_extra.size(); ++i)
            m_extraTotal -= m_extra[i];
        m_extra.resize(size_t(first));
        m_extraTree.resize(size_t(first) + 1);
        return;
    }
    const auto begin = m_extra.begin() + qsizetype(std::min<qint64>(first, qint64(m_extra.size())));
    const auto end =
        m_extra.begin() + qsizetype(std::min<qint64>(first + removed, qint64(m_extra.size())));
    for (auto it = begin; it != end; ++it)
        m_extraTotal -= *it;
    const auto at = m_extra.erase(begin, end);
    // The new paragraphs start at no extra lines and get their true counts when laid out. Entries
    // after them have shifted, which is why the whole tree is built anew.
    m_extra.insert(at, size_t(added), 0);
    rebuildTree();
}

// Builds the tree in one pass: a node is complete when the loop reaches it, so it can hand its sum
// straight to its parent. Node i covers as many paragraphs as its lowest set bit, which i & (~i +
// 1) isolates: node 6 covers the two entries 4 and 5, and its parent is 6 + 2 = 8.
void ReportLayout::rebuildTree()
{
    m_extraTree.assign(m_extra.size() + 1, 0);
    for (size_t i = 1; i < m_extraTree.size(); ++i) {
        m_extraTree[i] += m_extra[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent < m_extraTree.size())
            m_extraTree[parent] += m_extraTree[i];
    }
}

void ReportLayout::reset()
{
    dropLayouts();
    m_extraTree.clear();
    m_extraTree.shrink_to_fit();
    m_extra.clear();
    m_extra.shrink_to_fit();
    m_extraTotal = 0;
    // The widest line is measured afresh, starting from the view's own width.
    m_maximumWidth = m_textWidth;
}

void ReportLayout::dropLayouts()
{
    m_layouts.clear();
}

// Drops the least recently used half when the cache is full. Each use takes a new stamp from the
// clock, so stamps are distinct and the median splits them evenly: of 1024 layouts, the 512 with
// the lowest stamps go.
void ReportLayout::evictIfFull()
{
    if (qsizetype(m_layouts.size()) < LayoutsKept)
        return;
    std::vector<quint64> uses;
    uses.reserve(m_layouts.size());
    for (const auto& [paragraph, cached] : m_layouts)
        uses.push_back(cached.used);
    auto middle = uses.begin() + qsizetype(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const quint64 oldestKept = *middle;
    std::erase_if(m_layouts,
                  [oldestKept](const auto& entry) { return entry.second.used < oldestKept; });
}

QTextLayout* ReportLayout::layout(qint64 paragraph)
{
    paragraph = std::clamp<qint64>(paragraph, 0, m_document.paragraphCount() - 1);
    auto found = m_layouts.find(paragraph);
    if (found != m_layouts.end()) {
        found->second.used = ++m_useClock;
        return found->second.layout.get();
    }
    // Room is made before the new layout is added, so the one about to be returned cannot be among
    // those dropped.
    evictIfFull();
    auto layout = std::make_unique<QTextLayout>(m_document.paragraphText(paragraph), m_font);
    layout->setTextOption(m_option);
    layout->setCacheEnabled(true);
    if (paragraph == m_preeditParagraph)
        layout->setPreeditArea(m_preeditOffset, m_preeditText);
    // A width of zero or less means no wrapping: each line may then grow almost without bound.
    const qreal available = (m_textWidth <= 0 ? qreal(INT_MAX) : qreal(m_textWidth)) - 2 * Margin;
    qreal height = 0;
    const qreal widestBefore = m_maximumWidth;
    const qint64 linesBefore = m_extraTotal;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(Margin, height));
        height += line.height();
        // The line height counts only positive leading, so a negative one is added here and draws
        // the next line up.
        if (line.leading() < 0)
            height += qCeil(line.leading());
        m_maximumWidth = std::max(m_maximumWidth, line.naturalTextWidth() + 2 * Margin);
    }
    layout->endLayout();
    const int lines = layout->lineCount();
    // While no paragraph has wrapped, single lines need no counts, and the arrays stay empty. Once
    // there are counts, a single line must be stored too, as it may replace a larger number.
    if (lines > 1 || !m_extra.empty())
        setExtraLines(paragraph, std::max(lines, 1) - 1);
    QTextLayout* made = layout.get();
    // Stored before the callback runs, so that a callback asking for this paragraph finds it
    // instead of laying it out again.
    m_layouts.emplace(paragraph, Cached{std::move(layout), ++m_useClock});
    if ((m_extraTotal != linesBefore || m_maximumWidth > widestBefore) && m_geometryChanged)
        m_geometryChanged();
    return made;
}

qreal ReportLayout::paragraphHeight(qint64 paragraph)
{
    const QTextLayout* laid = layout(paragraph);
    if (laid->lineCount() == 0)
        return 0;
    const QTextLine last = laid->lineAt(laid->lineCount() - 1);
    return last.y() + last.height();
}

// Answers from the counts alone and never lays anything out, so a paragraph not yet seen gives 1.
int ReportLayout::knownLineCount(qint64 paragraph) const
{
    if (paragraph < 0 || size_t(paragraph) >= m_extra.size())
        return 1;
    return 1 + m_extra[size_t(paragraph)];
}

qint64 ReportLayout::visualLineCount() const
{
    return m_document.paragraphCount() + m_extraTotal;
}

qint64 ReportLayout::firstVisualLine(qint64 paragraph) const
{
    return paragraph + extraBefore(paragraph);
}

qint64 ReportLayout::paragraphOfVisualLine(qint64 line, int* lineInParagraph) const
{
    const qint64 paragraphs = m_document.paragraphCount();
    line = std::clamp<qint64>(line, 0, visualLineCount() - 1);
    qint64 paragraph = 0;
    if (m_extraTree.empty()) {
        paragraph = line;
    } else {
        // Descends the tree for the last paragraph whose first visual line is at most line:
        // each node covers as many paragraphs as its step, each one line plus its extra lines.
        const auto n = qint64(m_extraTree.size()) - 1;
        qint64 position = 0;
        qint64 before = 0;
        qint64 step = 1;
        while (step * 2 <= n)
            step *= 2;
        for (; step > 0; step /= 2) {
            const qint64 next = position + step;
            if (next <= n && before + step + m_extraTree[size_t(next)] <= line) {
                position = next;
                before += step + m_extraTree[size_t(next)];
            }
        }
        // Past the counted paragraphs, one line each.
        paragraph = position == n ? n + (line - before) : position;
    }
    paragraph = std::min(paragraph, paragraphs - 1);
    if (lineInParagraph)
        *lineInParagraph = int(line - firstVisualLine(paragraph));
    return paragraph;
}

void ReportLayout::setExtraLines(qint64 paragraph, int extra)
{
    // Paragraphs past the counted ones count one line each until they are laid out.
    const auto paragraphs = size_t(m_document.paragraphCount());
    // The arrays follow the document's size only here. The total is summed again because resizing
    // may also have cut counts off.
    if (m_extra.size() != paragraphs) {
        m_extra.resize(paragraphs, 0);
        m_extraTotal = 0;
        for (const qint32 extra : m_extra)
            m_extraTotal += extra;
        rebuildTree();
    }
    const qint32 delta = extra - m_extra[size_t(paragraph)];
    if (delta == 0)
        return;
    m_extra[size_t(paragraph)] = extra;
    m_extraTotal += delta;
    // Adds the difference to every node that covers the paragraph: for paragraph 2 of 8, nodes 3,
    // 4 and 8.
    for (auto i = size_t(paragraph) + 1; i < m_extraTree.size(); i += i & (~i + 1))
        m_extraTree[i] += delta;
}

qint64 ReportLayout::extraBefore(qint64 paragraph) const
{
    if (m_extraTree.empty())
        return 0;
    // Sums the counts before the paragraph by stripping the lowest bit each time: for 6, node 6
    // (entries 4 and 5) and node 4 (entries 0 to 3).
    qint64 sum = 0;
    for (auto i = size_t(std::clamp<qint64>(paragraph, 0, qint64(m_extra.size()))); i > 0;
         i -= i & (~i + 1))
        sum += m_extraTree[i];
    return sum;
}

} // namespace vialwright
