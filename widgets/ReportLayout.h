#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextOption>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTextLayout;

namespace vialwright {

class ReportDocument;

// The layout of a report's paragraphs, made only for the paragraphs asked for (those in view,
// near the caret), as a text box lays out a paragraph: wrapped at the text width less a margin
// on each side, the lines stacked from the top of the paragraph with their leading.
//
// Each paragraph counts as one visual line until it has been laid out; then as the lines it
// wraps into. These counts place the vertical scroll bar, as a plain text box does.
class ReportLayout
{
public:
    static constexpr qreal Margin = 4;

    explicit ReportLayout(const ReportDocument& document);
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    void setFont(const QFont& font);
    [[nodiscard]] const QFont& font() const { return m_font; }
    // Stops in pixels from the left edge of the text.
    void setTabs(const QList<QTextOption::Tab>& tabs);
    [[nodiscard]] QList<QTextOption::Tab> tabs() const { return m_option.tabs(); }
    // The width a paragraph wraps in, margins included, as the view's width.
    void setTextWidth(int width);
    [[nodiscard]] int textWidth() const { return m_textWidth; }
    // Text shown while an input method composes, inside the paragraph (-1: none).
    void setPreedit(qint64 paragraph, int offset, const QString& text);
    [[nodiscard]] qint64 preeditParagraph() const { return m_preeditParagraph; }

    // After a change of the document: paragraphs from first on, removed of them, added in their
    // place. Counts and layouts of the others stay when the count of paragraphs is unchanged.
    void documentChanged(qint64 first, qint64 removed, qint64 added);
    // Forgets every layout and count.
    void reset();

    // The paragraph laid out, lines at x = Margin from y = 0. Valid until the next call that
    // lays out a paragraph or changes the layout.
    [[nodiscard]] QTextLayout* layout(qint64 paragraph);
    [[nodiscard]] qreal paragraphHeight(qint64 paragraph);

    // Visual lines, as the scroll bar counts them.
    [[nodiscard]] qint64 visualLineCount() const;
    [[nodiscard]] qint64 firstVisualLine(qint64 paragraph) const;
    // The paragraph that visual line line falls in, and the line's index inside it.
    [[nodiscard]] qint64 paragraphOfVisualLine(qint64 line, int* lineInParagraph) const;
    [[nodiscard]] int knownLineCount(qint64 paragraph) const;

    // The widest line laid out since the width was set, margins included, at least the width.
    [[nodiscard]] qreal maximumWidth() const { return m_maximumWidth; }

    // Called when a paragraph laid out changes the count of visual lines or the widest line,
    // so that the scroll bars follow, as in a text box.
    void setGeometryChanged(std::function<void()> changed)
    {
        m_geometryChanged = std::move(changed);
    }

private:
    struct Cached
    {
        std::unique_ptr<QTextLayout> layout;
        quint64 used = 0;
    };

    void setExtraLines(qint64 paragraph, int extra);
    void rebuildTree();
    [[nodiscard]] qint64 extraBefore(qint64 paragraph) const;
    void dropLayouts();
    void evictIfFull();

    const ReportDocument& m_document;
    QFont m_font;
    QTextOption m_option;
    int m_textWidth = 0;
    qreal m_maximumWidth = 0;
    qint64 m_preeditParagraph = -1;
    int m_preeditOffset = 0;
    QString m_preeditText;

    std::unordered_map<qint64, Cached> m_layouts;
    quint64 m_useClock = 0;
    // Lines past the first of every laid out paragraph, as a Fenwick tree over the paragraphs
    // (empty while no paragraph has wrapped), and their total.
    std::function<void()> m_geometryChanged;
    std::vector<qint32> m_extraTree;
    std::vector<qint32> m_extra;
    qint64 m_extraTotal = 0;
};

} // namespace vialwright
