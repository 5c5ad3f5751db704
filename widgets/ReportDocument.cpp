/*
 * Holds a long text as a row of blocks, cut at line breaks near a target size, so that an edit
 * rebuilds the blocks around it and not the whole text. A block keeps its characters as Latin-1 or
 * UTF-16, with the offsets at which its lines start. Every block but the last ends with a line
 * feed, and even an empty text has one block. append and replace store new blocks, then have
 * changed mark the running totals stale from the first block touched. Lookups by position or
 * paragraph renew the totals through ensureIndex and search them.
 */
#include "widgets/ReportDocument.h"

#include <QtCore/qstringalgorithms.h>

#include <algorithm>
#include <cstring>

namespace vialwright {

namespace {

// Where the next block of rest ends, given that the first headSize characters of the block are
// taken already: at the last line break within the target size, else at the first after it,
// else at the end.
qsizetype BlockEnd(QStringView rest, qsizetype headSize)
{
    // The head's share comes off the target. Were BlockCharacters 10 and the head 4, the target
    // would be 6, and "ab\ncd\nefgh" would be cut after its second break, at 6.
    const qsizetype target = ReportDocument::BlockCharacters - headSize;
    if (rest.size() <= target)
        return rest.size();
    if (target > 0) {
        const qsizetype lastBreak = rest.lastIndexOf(u'\n', target - 1);
        if (lastBreak >= 0)
            return lastBreak + 1;
    }
    // No break fits, so the line outgrows the block rather than being split. A head as long as a
    // block or longer leaves a target of zero or less, and the search then starts at 0.
    const qsizetype nextBreak = rest.indexOf(u'\n', std::max<qsizetype>(target, 0));
    return nextBreak < 0 ? rest.size() : nextBreak + 1;
}

} // namespace

// Both from and length must lie within the block: the narrow branch builds its view straight from
// the pointer, with no bounds check.
void ReportDocument::Block::appendTo(QString& out, qsizetype from, qsizetype length) const
{
    if (isWide)
        out.append(QStringView(wide).mid(from, length));
    else
        out.append(QLatin1StringView(narrow.constData() + from, length));
}

ReportDocument::ReportDocument()
{
    clear();
}

void ReportDocument::clear()
{
    // One empty block with one empty line remains, since append and blockAt take the last block
    // without asking whether there is one.
    m_blocks.clear();
    m_blocks.emplace_back();
    m_blocks.back().starts = {0};
    m_characters = 0;
    m_breaks = 0;
    changed(0);
}

QString WithLineFeeds(QStringView text)
{
    QString out = text.toString();
    if (!out.contains(u'\r') && !out.contains(QChar::ParagraphSeparator))
        return out;
    // The pair goes first: replacing single carriage returns before it would turn each "\r\n" into
    // two line breaks. So "a\r\nb\rc" becomes "a\nb\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    out.replace(QChar::ParagraphSeparator, u'\n');
    return out;
}

void ReportDocument::appendBlock(QStringView head, QStringView text)
{
    Block block;
    const qsizetype size = head.size() + text.size();
    // Two passes of Qt's own vector code beat one plain loop over the characters.
    block.isWide = !QtPrivate::isLatin1(head) || !QtPrivate::isLatin1(text);
    // A single character outside Latin-1 makes the whole block wide; its neighbours are not
    // affected.
    if (block.isWide) {
        block.wide.reserve(size);
        block.wide.append(head);
        block.wide.append(text);
        if (block.wide.contains(u'\r') || block.wide.contains(QChar::ParagraphSeparator))
            block.wide = WithLineFeeds(block.wide);
    } else {
        block.narrow = head.isEmpty() ? text.toLatin1() : head.toLatin1() + text.toLatin1();
        // The paragraph separator lies outside Latin-1, so a narrow block can only hold carriage
        // returns to convert.
        if (std::memchr(block.narrow.constData(), '\r', size_t(size)))
            block.narrow = WithLineFeeds(QString::fromLatin1(block.narrow)).toLatin1();
    }
    // The starts are taken after the conversion, which can shorten the text. "ab\ncd\n" gives 0, 3
    // and 6: one more than it has breaks, and the last equals the size when the block ends a line,
    // which append tests for.
    block.starts.push_back(0);
    if (block.isWide) {
        for (qsizetype at = block.wide.indexOf(u'\n'); at >= 0;
             at = block.wide.indexOf(u'\n', at + 1))
            block.starts.push_back(quint32(at + 1));
    } else {
        const char* const begin = block.narrow.constData();
        const char* const end = begin + block.narrow.size();
        for (const char* at = begin; at < end;) {
            const auto* found = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            if (!found)
                break;
            block.starts.push_back(quint32(found - begin + 1));
            at = found + 1;
        }
    }
    block.starts.shrink_to_fit();
    m_characters += block.size();
    m_breaks += block.breaks();
    m_blocks.push_back(std::move(block));
}

void ReportDocument::appendBlocks(QStringView head, QStringView text)
{
    // Whole lines of a head that would overfill the block keep a block of their own.
    if (head.size() + text.size() > BlockCharacters) {
        const qsizetype lastBreak = head.lastIndexOf(u'\n');
        if (lastBreak >= 0) {
            appendBlock(head.first(lastBreak + 1), {});
            // What is left of the head is its open line, which the text continues.
            head = head.sliced(lastBreak + 1);
        }
    }
    // This is done for an empty text too, so that a replace which removes everything still leaves
    // one block.
    qsizetype taken = BlockEnd(text, head.size());
    appendBlock(head, text.first(taken));
    while (taken < text.size()) {
        const qsizetype end = taken + BlockEnd(text.sliced(taken), 0);
        appendBlock({}, text.sliced(taken, end - taken));
        taken = end;
    }
}

void ReportDocument::append(QStringView text)
{
    if (text.isEmpty())
        return;
    // The last block is opened again when it is short or its last line is open; a full block
    // that ends a line stays as it is.
    Block& last = m_blocks.back();
    const bool reopen = last.size() < BlockCharacters / 2 || last.starts.back() != last.size();
    const qsizetype from = qsizetype(m_blocks.size()) - (reopen ? 1 : 0);
    if (reopen) {
        QString head;
        // The head is a copy because pop_back destroys the block that last refers to. Its counts
        // come off first, as appendBlock adds them again with the new text.
        last.appendTo(head, 0, last.size());
        m_characters -= last.size();
        m_breaks -= last.breaks();
        m_blocks.pop_back();
        appendBlocks(head, text);
    } else {
        appendBlocks({}, text);
    }
    changed(from);
}

void ReportDocument::replace(qint64 position, qint64 length, QStringView text)
{
    position = std::clamp<qint64>(position, 0, m_characters);
    length = std::clamp<qint64>(length, 0, m_characters - position);
    if (length == 0 && text.isEmpty())
        return;
    if (position == m_characters && length == 0) {
        append(text);
        return;
    }
    qint64 firstStart = 0;
    const qsizetype first = blockAt(position, &firstStart);
    qint64 lastStart = firstStart;
    // The last removed character is looked up, not the one after it: a removal that ends exactly
    // at a block's end would otherwise draw in the next block.
    qsizetype last = length > 0 ? blockAt(position + length - 1, &lastStart) : first;

    // The region is what stays of the first block, the new text, and what stays of the last block.
    // With blocks "ab\n" and "cd\n", replacing 2 characters at 1 by "x" gives "ax"; this ends no
    // line, so the second block joins and the region is "axcd\n".
    QString region;
    m_blocks[first].appendTo(region, 0, qsizetype(position - firstStart));
    region.append(text);
    const Block& lastBlock = m_blocks[last];
    const qsizetype after = qsizetype(position + length - lastStart);
    lastBlock.appendTo(region, after, lastBlock.size() - after);
    // The region must end a line unless it ends the text: the next block joins it.
    while (last + 1 < qsizetype(m_blocks.size()) && !region.endsWith(u'\n')) {
        ++last;
        m_blocks[last].appendTo(region, 0, m_blocks[last].size());
    }

    qint64 removedCharacters = 0;
    qint64 removedBreaks = 0;
    // Counted before the blocks go. appendBlock adds the share of the new blocks itself, while the
    // tail's stays in the totals throughout.
    for (qsizetype i = first; i <= last; ++i) {
        removedCharacters += m_blocks[i].size();
        removedBreaks += m_blocks[i].breaks();
    }
    // The new blocks are made at the end and moved into place.
    std::vector<Block> tail(std::make_move_iterator(m_blocks.begin() + last + 1),
                            std::make_move_iterator(m_blocks.end()));
    m_blocks.erase(m_blocks.begin() + first, m_blocks.end());
    m_characters -= removedCharacters;
    m_breaks -= removedBreaks;
    if (!region.isEmpty() || (m_blocks.empty() && tail.empty()))
        appendBlocks({}, region);
    std::move(tail.begin(), tail.end(), std::back_inserter(m_blocks));
    // The blocks behind the first one touched may have shifted, so their totals are stale as well.
    changed(first);
}

QChar ReportDocument::at(qint64 position) const
{
    if (position < 0 || position >= m_characters)
        return {};
    qint64 start = 0;
    const qsizetype block = blockAt(position, &start);
    return m_blocks[block].at(qsizetype(position - start));
}

QString ReportDocument::text(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, m_characters);
    to = std::clamp<qint64>(to, from, m_characters);
    QString out;
    if (from == to)
        return out;
    out.reserve(qsizetype(to - from));
    qint64 start = 0;
    // Only the first block can be entered in its middle; from the second on, from equals start and
    // the offset is 0.
    for (qsizetype block = blockAt(from, &start); from < to; ++block) {
        const Block& b = m_blocks[block];
        const qsizetype offset = qsizetype(from - start);
        const qsizetype take = qsizetype(std::min<qint64>(b.size() - offset, to - from));
        b.appendTo(out, offset, take);
        from += take;
        start += b.size();
    }
    return out;
}

qint64 ReportDocument::paragraphAt(qint64 position) const
{
    position = std::clamp<qint64>(position, 0, m_characters);
    qint64 start = 0;
    const qsizetype block = blockAt(position, &start);
    const std::vector<quint32>& starts = m_blocks[block].starts;
    const auto offset = quint32(position - start);
    // The last start at or before the offset is the paragraph's. With starts 0, 3 and 6, offset 4
    // gives index 1, and offset 2, the break itself, still counts to index 0.
    const auto index = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
    return m_breaksBefore[block] + index;
}

qint64 ReportDocument::paragraphStart(qint64 paragraph) const
{
    qint64 first = 0;
    const qsizetype block = blockOfParagraph(paragraph, &first);
    return m_charactersBefore[block] + m_blocks[block].starts[size_t(paragraph - first)];
}

qint64 ReportDocument::paragraphLength(qint64 paragraph) const
{
    qint64 first = 0;
    const qsizetype block = blockOfParagraph(paragraph, &first);
    const Block& b = m_blocks[block];
    const auto index = size_t(paragraph - first);
    // The next start less one leaves out the line break: with starts 0, 3 and 6, the first
    // paragraph is 2 long. The last start of a block has no next one and runs to the block's end.
    const qsizetype end = index + 1 < b.starts.size() ? b.starts[index + 1] - 1 : b.size();
    return end - b.starts[index];
}

QString ReportDocument::paragraphText(qint64 paragraph) const
{
    const qint64 start = paragraphStart(paragraph);
    return text(start, start + paragraphLength(paragraph));
}

qsizetype ReportDocument::blockAt(qint64 position, qint64* blockStart) const
{
    ensureIndex();
    qsizetype block = qsizetype(m_blocks.size()) - 1;
    // The position after the last character belongs to the last block. Any other is found by the
    // totals: with 0, 3 and 8, position 3 gives block 1, as 8 is the first total above it.
    if (position < m_characters) {
        block = std::upper_bound(m_charactersBefore.begin(), m_charactersBefore.end(), position) -
                m_charactersBefore.begin() - 1;
    }
    *blockStart = m_charactersBefore[block];
    return block;
}

qsizetype ReportDocument::blockOfParagraph(qint64 paragraph, qint64* firstParagraph) const
{
    ensureIndex();
    paragraph = std::clamp<qint64>(paragraph, 0, m_breaks);
    // A block that ends a line lists a last start that is really the next block's first line. With
    // totals 0 and 2, paragraph 2 gives block 1, so that start is used only when no block follows.
    const qsizetype block =
        std::upper_bound(m_breaksBefore.begin(), m_breaksBefore.end(), paragraph) -
        m_breaksBefore.begin() - 1;
    *firstParagraph = m_breaksBefore[block];
    return block;
}

void ReportDocument::ensureIndex() const
{
    const auto blocks = qsizetype(m_blocks.size());
    // The size is compared too: when the last blocks are removed and none take their place, the
    // remaining totals are valid, but the arrays still hold entries of the removed blocks, which
    // the searches would run into.
    if (m_indexValid >= blocks && qsizetype(m_charactersBefore.size()) == blocks)
        return;
    m_charactersBefore.resize(size_t(blocks));
    m_breaksBefore.resize(size_t(blocks));
    // Each total builds on the one before it, so the work resumes at the first stale block.
    for (qsizetype i = std::min(m_indexValid, blocks); i < blocks; ++i) {
        m_charactersBefore[i] = i == 0 ? 0 : m_charactersBefore[i - 1] + m_blocks[i - 1].size();
        m_breaksBefore[i] = i == 0 ? 0 : m_breaksBefore[i - 1] + m_blocks[i - 1].breaks();
    }
    m_indexValid = blocks;
}

void ReportDocument::changed(qsizetype fromBlock)
{
    // Several changes may come before the next lookup, so the lowest stale block must be kept.
    m_indexValid = std::min(m_indexValid, fromBlock);
    ++m_revision;
}

// Recomputes breaks and totals from the characters themselves and compares them with what is
// stored, in time proportional to the whole text.
bool ReportDocument::isConsistent() const
{
    qint64 characters = 0;
    qint64 breaks = 0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& b = m_blocks[i];
        const bool last = i + 1 == m_blocks.size();
        if (!last && (b.size() == 0 || b.at(b.size() - 1) != u'\n'))
            return false;
        if (b.starts.empty() || b.starts.front() != 0)
            return false;
        // The first start, 0, comes from no break, so the breaks are matched from the second on.
        qsizetype expected = 1;
        for (qsizetype c = 0; c < b.size(); ++c) {
            if (b.at(c) != u'\n')
                continue;
            if (size_t(expected) >= b.starts.size() || b.starts[expected] != quint32(c + 1))
                return false;
            ++expected;
        }
        // A start left over would stand for a break the text does not have.
        if (size_t(expected) != b.starts.size())
            return false;
        characters += b.size();
        breaks += b.breaks();
    }
    return characters == m_characters && breaks == m_breaks && !m_blocks.empty();
}

} // namespace vialwright
