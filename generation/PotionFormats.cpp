/*
 * Lays out a batch of potions in each format but Text and writes it out in pieces of a requested
 * size. The constructor runs one of three layouts, which turns the format into a row of steps
 * whose fixed bytes and escaped entries are prepared in advance. Each call of composePieceOfBytes
 * then draws potions and replays the row for them. Two paths share that row: a fast one that
 * copies whole potions into reserved room, and a resumable one that can stop in the middle of a
 * potion. Both advance the caller's random state and m_next, and the closing goes out once, after
 * the last potion.
 */
#include "generation/PotionFormats.h"

#include "generation/LineNumber.h"
#include "generation/PotionFields.h"
#include "generation/ReportLine.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vialwright {

namespace {

// Pieces are copied in blocks of a fixed size, which compile to a few vector moves instead of a
// call per piece, and nearly every piece takes one block, so the copy hardly ever branches.
// Every piece and the output keep a block of spare bytes after their end so that the last
// block may run over.
constexpr qsizetype Block = 64;
static_assert(Block <= LineNumber::Slack, "a block copied from the number stays in its room");

// Copies at least one whole block whatever the size, so both buffers need spare bytes past the
// end. A piece of 70 bytes copies 128 and returns out + 70; the next piece overwrites the 58 extra
// bytes, or the final resize cuts them off.
char* Put(char* out, const char* data, qsizetype size)
{
    std::memcpy(out, data, Block);
    for (qsizetype at = Block; at < size; at += Block)
        std::memcpy(out + at, data + at, Block);
    return out + size;
}

// A literal of the report line as it stands inside a JSON string.
QByteArray InJsonString(std::string_view literal)
{
    QByteArray escaped;
    AppendField(escaped, ReportFormat::Json,
                QByteArrayView(literal.data(), qsizetype(literal.size())));
    return escaped;
}

} // namespace

FormattedReport::FormattedReport(const Catalogue& catalogue, RandomState& state, qint32 count,
                                 ReportFormat format, quint32 seed)
    : m_catalogue(catalogue), m_state(state), m_format(format), m_source(catalogue), m_last(count)
{
    switch (format) {
    case ReportFormat::Text:
        Q_ASSERT_X(false, "FormattedReport", "the text report is the composer's");
        break;
    case ReportFormat::Tsv:
    case ReportFormat::Csv:
        layOutDelimited(format == ReportFormat::Tsv);
        break;
    case ReportFormat::Markdown:
        layOutMarkdown();
        break;
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        // A negative count is written as 0 in the JSON opening, in line with m_last, below which
        // no potion is composed.
        layOutJson(format == ReportFormat::Jsonl, seed, std::max<qint64>(count, 0));
        break;
    }
    // Bytes still pending after the last field, such as the line end, become the row's final
    // literal step.
    endRow();
    m_worstPotion += std::max(m_firstSeparator.size(), m_separator.size());
}

void FormattedReport::layOutDelimited(bool tsv)
{
    const char* between = tsv ? "\t" : ",";
    const char* lineEnd = tsv ? "\n" : "\r\n";
    m_opening = NameBytes(NumberKey);
    for (const PotionField& field : PotionFields)
        m_opening += between + NameBytes(field.key);
    m_opening += lineEnd;
    addNumber();
    // The separator is left pending and addField joins it to the entry, so in CSV a color "red" is
    // stored as ",red" and costs one copy.
    for (const PotionField& field : PotionFields) {
        addLiteral(between);
        addField(field.list);
    }
    addLiteral(lineEnd);
}

void FormattedReport::layOutMarkdown()
{
    // The number is right-aligned under its title.
    m_opening = "| " + NameBytes(NumberTitle);
    QByteArray rule = "| ---:";
    for (const PotionField& field : PotionFields) {
        m_opening += " | " + NameBytes(field.title);
        rule += " | ---";
    }
    m_opening += " |\n" + rule + " |\n";
    addLiteral("| ");
    addNumber();
    for (const PotionField& field : PotionFields) {
        addLiteral(" | ");
        addField(field.list);
    }
    addLiteral(" |\n");
}

void FormattedReport::layOutJson(bool lines, quint32 seed, qint64 potions)
{
    addLiteral("{\"" + NameBytes(NumberKey) + "\": ");
    addNumber();
    for (const PotionField& field : PotionFields) {
        addLiteral(", \"" + NameBytes(field.key) + "\": \"");
        addField(field.list);
        addLiteral("\"");
    }
    // "text" is the report line, in the same layout as the text report.
    addLiteral(", \"text\": \"");
    // The number and the five lists appear a second time in the row. Both uses read the same drawn
    // indices, so "text" agrees with the members before it, but each has its own table because the
    // bytes in front of the entries differ.
    addNumber();
    addLiteral(InJsonString(AfterNumber));
    for (const LineText& text : LineTexts) {
        addField(text.list);
        addLiteral(InJsonString(text.after));
    }
    addLiteral("\"}");
    // JSON Lines leaves the opening, separators and closing empty, since each potion carries its
    // own line end.
    if (lines) {
        addLiteral("\n");
        return;
    }
    m_opening = "{\"seed\": " + QByteArray::number(seed) +
                ", \"count\": " + QByteArray::number(potions) + ", \"potions\": [";
    m_firstSeparator = "\n";
    m_separator = ",\n";
    m_closing = "\n]}\n";
}

// The returned pointer stays valid when m_storage grows, because moving a QByteArray leaves its
// heap bytes in place. Resizing and squeezing must therefore come before the pointer is taken.
FormattedReport::Piece FormattedReport::keep(QByteArray bytes)
{
    const qsizetype size = bytes.size();
    bytes.resize(size + Block, '\0');
    bytes.squeeze(); // escaping took room for the worst case
    m_storage.push_back(std::move(bytes));
    return {m_storage.back().constData(), size};
}

void FormattedReport::addLiteral(QByteArrayView bytes)
{
    m_pending += bytes;
}

void FormattedReport::addField(int list)
{
    // An empty list still takes entry 0, as the draws do.
    const int stored = std::max(m_source.counts[std::size_t(list)], 1);
    Table& table = m_tables.emplace_back();
    LongTable& longTable = m_longTables.emplace_back();
    qsizetype longest = 0;
    for (int i = 0; i <= ListCapacity; ++i) {
        if (i < stored || (list == TypeList && i == NoTypeIndex)) {
            const Text entry = i < ListCapacity ? m_catalogue.Lists[list][i] : Text();
            QByteArray bytes = m_pending;
            if (entry.size() > LongTextBytes) {
                // The catalogue keeps the text; it is borrowed from there each time.
                longTable[std::size_t(i)] =
                    LongField(m_format, QByteArrayView(m_catalogue.Lists[list][i]));
                m_hasLongTexts = true;
                longest = std::max(longest, bytes.size() + MostFieldBytes(entry));
            } else {
                AppendField(bytes, m_format, entry);
                longest = std::max(longest, bytes.size());
            }
            table[std::size_t(i)] = keep(std::move(bytes));
        }
    }
    // m_tables and m_longTables grow together, so this one index serves both.
    m_row.push_back({Step::Field, {}, list, m_tables.size() - 1});
    m_worstPotion += longest;
    m_pending.clear();
}

// Pending bytes are flushed first, or the literal before the number would end up after it.
void FormattedReport::addNumber()
{
    endRow();
    m_row.push_back({Step::Number, {}, 0, 0});
    m_worstPotion += DecimalRoom;
}

void FormattedReport::endRow()
{
    if (m_pending.isEmpty())
        return;
    m_row.push_back({Step::Literal, keep(m_pending), 0, 0});
    m_worstPotion += m_pending.size();
    m_pending.clear();
}

void FormattedReport::composePieceOfBytes(QByteArray& out, qsizetype pieceBytes)
{
    if (m_closed)
        return;
    const qsizetype start = out.size();
    if (!m_opened) {
        out += m_opening;
        m_opened = true;
    }
    // One long text anywhere in the lists sends the whole batch down the slow path, whichever
    // entries are drawn.
    if (m_hasLongTexts || m_worstPotion > pieceBytes) {
        composeParts(out, start, pieceBytes);
        if (m_next > m_last) {
            out += m_closing;
            m_closed = true;
        }
        return;
    }

    // Potions are written straight into out's buffer, which is cut back to what was written.
    // Room for the piece and the one potion that may take it past pieceBytes.
    const qsizetype used = out.size();
    // With pieceBytes 1000 and a worst potion of 200, the last potion starts at most 999 bytes
    // into the piece and ends by 1199. The closing and the overrun of the last block need room
    // beyond that.
    out.resize(used + pieceBytes + m_worstPotion + m_closing.size() + Block);
    char* const base = out.data();
    char* p = base + used;
    char* const full = base + start + pieceBytes;

    RandomState state = m_state;
    LineNumber number(m_next);
    // The first potion is written even when the opening alone fills the piece, so every call makes
    // progress.
    for (bool first = true; m_next <= m_last && (first || p < full); first = false) {
        const PotionIndices index = DrawPotionIndices(m_source, state);

        const QByteArray& separator = m_next == 1 ? m_firstSeparator : m_separator;
        // Separators have no spare block after them, so they are copied by exact size and not with
        // Put.
        std::memcpy(p, separator.constData(), std::size_t(separator.size()));
        p += separator.size();
        for (const Step& step : m_row) {
            switch (step.kind) {
            case Step::Literal:
                p = Put(p, step.literal.data, step.literal.size);
                break;
            case Step::Number:
                p = Put(p, number.data(), number.size());
                break;
            case Step::Field: {
                const Piece& piece =
                    m_tables[step.table][std::size_t(index[std::size_t(step.list)])];
                p = Put(p, piece.data, piece.size);
                break;
            }
            }
        }
        number.increment();
        ++m_next;
    }
    // The state goes back only after whole potions, so the next call continues with the draws of
    // potion m_next.
    m_state = state;
    if (m_next > m_last) {
        std::memcpy(p, m_closing.constData(), std::size_t(m_closing.size()));
        p += m_closing.size();
        m_closed = true;
    }
    out.resize(p - base);
}

// The slow road, for lists with texts so long that a potion could outgrow a piece: each part
// is appended as far as the piece has room, and the rest waits for the next call.
void FormattedReport::composeParts(QByteArray& out, qsizetype start, qsizetype pieceBytes)
{
    const auto room = [&] { return pieceBytes - (out.size() - start); };
    while (m_next <= m_last) {
        // Drawn once per potion and kept across calls; drawing again on resuming would change the
        // potion halfway. Here m_state moves on before the potion's bytes are out.
        if (!m_partWay.drawn) {
            m_partWay.index = DrawPotionIndices(m_source, m_state);
            m_partWay.drawn = true;
            m_partWay.number = QByteArray::number(m_next);
        }
        for (; m_partWay.step <= m_row.size(); ++m_partWay.step) {
            if (!m_partWay.inLongText) {
                const Piece part = partOf(m_partWay.step);
                // Room is negative when the opening is longer than pieceBytes; nothing is then
                // taken and the offset stays put.
                const qsizetype take = std::min(room(), part.size - m_partWay.offset);
                if (take > 0)
                    out.append(part.data + m_partWay.offset, take);
                m_partWay.offset += std::max<qsizetype>(take, 0);
                if (m_partWay.offset < part.size)
                    return;
                const LongField* text = longTextOf(m_partWay.step);
                if (text == nullptr) {
                    m_partWay.offset = 0;
                    continue;
                }
                m_longText.start(*text);
                m_partWay.inLongText = true;
            }
            if (!m_longText.append(out, room()))
                return;
            m_partWay.offset = 0;
            m_partWay.inLongText = false;
        }
        // Clears the drawn flag, step and offset together, so the next round draws a new potion
        // and starts at its separator.
        m_partWay = {};
        ++m_next;
    }
}

// For a long entry this gives only the fixed bytes before it; the text itself follows through
// m_longText.
FormattedReport::Piece FormattedReport::partOf(std::size_t step) const
{
    if (step == 0) {
        const QByteArray& separator = m_next == 1 ? m_firstSeparator : m_separator;
        return {separator.constData(), separator.size()};
    }
    const Step& row = m_row[step - 1];
    switch (row.kind) {
    case Step::Literal:
        return row.literal;
    case Step::Number:
        return {m_partWay.number.constData(), m_partWay.number.size()};
    case Step::Field:
        return m_tables[row.table][std::size_t(m_partWay.index[std::size_t(row.list)])];
    }
    return {};
}

const LongField* FormattedReport::longTextOf(std::size_t step) const
{
    if (step == 0 || m_row[step - 1].kind != Step::Field)
        return nullptr;
    const Step& row = m_row[step - 1];
    const LongField& text =
        m_longTables[row.table][std::size_t(m_partWay.index[std::size_t(row.list)])];
    // An empty text marks a short entry, which is unambiguous because a long one has more than
    // LongTextBytes bytes.
    return text.utf8.isEmpty() ? nullptr : &text;
}

} // namespace vialwright
