#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace vialwright {

// The text with each "\r\n", lone '\r' and U+2029 as one '\n', as a text box keeps them.
[[nodiscard]] QString WithLineFeeds(QStringView text);

// The report view's text: lines ended by '\n' kept in blocks of whole lines, each block with
// the starts of its lines, so that finding a line, reading it and editing it cost one block,
// however long the report. A block whose characters all lie in Latin-1 holds one byte a
// character, which halves what a report of the built-in lists takes.
//
// A position counts characters from the start, each line break as one. The last line is the
// open one after the last line break, and may be empty: a text of n line breaks has n + 1
// paragraphs, as a text box shows it.
class ReportDocument
{
public:
    ReportDocument();

    void clear();

    // Adds text at the end; cheaper than insert, and the road a long report takes.
    // Here and in replace, "\r\n", a lone '\r' and U+2029 each become one line break, as in a
    // text box.
    void append(QStringView text);

    // Replaces length characters at position with text (either may be empty). Positions and
    // lengths outside the text are clamped to it.
    void replace(qint64 position, qint64 length, QStringView text);
    void insert(qint64 position, QStringView text) { replace(position, 0, text); }
    void remove(qint64 position, qint64 length) { replace(position, length, {}); }

    [[nodiscard]] qint64 characterCount() const { return m_characters; }
    // Line breaks, as the box counts its lines.
    [[nodiscard]] qint64 lineCount() const { return m_breaks; }
    [[nodiscard]] qint64 paragraphCount() const { return m_breaks + 1; }
    [[nodiscard]] bool isEmpty() const { return m_characters == 0; }

    [[nodiscard]] QChar at(qint64 position) const;
    // The characters from from to to (clamped), line breaks as '\n'.
    [[nodiscard]] QString text(qint64 from, qint64 to) const;
    [[nodiscard]] QString toPlainText() const { return text(0, m_characters); }

    // The paragraph holding position; a line break belongs to the paragraph it ends.
    [[nodiscard]] qint64 paragraphAt(qint64 position) const;
    [[nodiscard]] qint64 paragraphStart(qint64 paragraph) const;
    // Without its line break.
    [[nodiscard]] qint64 paragraphLength(qint64 paragraph) const;
    [[nodiscard]] QString paragraphText(qint64 paragraph) const;

    // Grows by one with every change, so that caches can tell they are stale.
    [[nodiscard]] quint64 revision() const { return m_revision; }

    // For tests: how the text is split, and whether every block keeps its rules.
    [[nodiscard]] qsizetype blockCount() const { return qsizetype(m_blocks.size()); }
    [[nodiscard]] bool isConsistent() const;

    // A block's target size in characters; a longer line is a block of its own.
    static constexpr qsizetype BlockCharacters = 1 << 16;

private:
    struct Block
    {
        QByteArray narrow; // Latin-1, when the block is not wide
        QString wide;
        bool isWide = false;
        // The start of every line in the block, and the block's size at the end.
        std::vector<quint32> starts;

        [[nodiscard]] qsizetype size() const { return isWide ? wide.size() : narrow.size(); }
        [[nodiscard]] qsizetype breaks() const { return qsizetype(starts.size()) - 1; }
        [[nodiscard]] QChar at(qsizetype i) const
        {
            return isWide ? wide.at(i) : QChar(uchar(narrow.at(i)));
        }
        void appendTo(QString& out, qsizetype from, qsizetype length) const;
    };

    // Blocks made from the text, in the document's rules: every block but the last ends with a
    // line break. The first block starts with head.
    void appendBlocks(QStringView head, QStringView text);
    void appendBlock(QStringView head, QStringView text);
    // The block holding position (the last one for the end) and the block's first position.
    [[nodiscard]] qsizetype blockAt(qint64 position, qint64* blockStart) const;
    [[nodiscard]] qsizetype blockOfParagraph(qint64 paragraph, qint64* firstParagraph) const;
    void ensureIndex() const;
    void changed(qsizetype fromBlock);

    std::vector<Block> m_blocks;
    qint64 m_characters = 0;
    qint64 m_breaks = 0;
    quint64 m_revision = 0;
    // Characters and line breaks before each block, valid up to m_indexValid.
    mutable std::vector<qint64> m_charactersBefore;
    mutable std::vector<qint64> m_breaksBefore;
    mutable qsizetype m_indexValid = 0;
};

} // namespace vialwright
