#include "generation/PotionFormats.h"

#include "generation/Draws.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace vialwright {

namespace {

// Room for the decimal text of any potion number.
constexpr qsizetype NumberRoom = 20;

// Pieces are copied in blocks of a fixed size, which compile to a few vector moves instead of a
// call per piece, and nearly every piece takes one block, so the copy hardly ever branches.
// Every piece and the output keep a block of spare bytes after their end so that the last
// block may run over.
constexpr qsizetype Block = 64;

char* Put(char* out, const char* data, qsizetype size)
{
    std::memcpy(out, data, Block);
    for (qsizetype at = Block; at < size; at += Block)
        std::memcpy(out + at, data + at, Block);
    return out + size;
}

// The decimal text of the potion number, counted up in place: a division per digit for every
// potion would cost more than all its copies.
class Counter
{
public:
    // first is at least 1.
    explicit Counter(qint64 first)
    {
        std::fill_n(m_digits.begin(), NumberRoom, '0');
        for (quint64 value = quint64(first); value != 0; value /= 10)
            m_digits[std::size_t(NumberRoom - ++m_size)] = char('0' + value % 10);
    }

    [[nodiscard]] const char* data() const { return m_digits.data() + NumberRoom - m_size; }
    [[nodiscard]] qsizetype size() const { return m_size; }

    void increment()
    {
        char* p = m_digits.data() + NumberRoom;
        while (*(p - 1) == '9')
            *--p = '0';
        ++*(p - 1);
        if (p - 1 < data())
            ++m_size;
    }

private:
    std::array<char, NumberRoom + Block> m_digits{};
    qsizetype m_size = 0;
};

} // namespace

FormattedReport::FormattedReport(const Catalogue& catalogue, RandomState& state, qint32 count,
                                 ReportFormat format, quint32 seed)
    : m_catalogue(catalogue), m_state(state), m_format(format), m_total(TotalWeight(catalogue)),
      m_last(count)
{
    for (int list = 0; list < ListCount; ++list)
        m_counts[std::size_t(list)] = UsedCount(catalogue, list);

    const qint64 potions = std::max<qint64>(count, 0);
    switch (format) {
    case ReportFormat::Text:
        Q_ASSERT_X(false, "FormattedReport", "the text report is the composer's");
        break;
    case ReportFormat::Tsv:
    case ReportFormat::Csv: {
        const bool tsv = format == ReportFormat::Tsv;
        const char* between = tsv ? "\t" : ",";
        const char* lineEnd = tsv ? "\n" : "\r\n";
        m_opening = tsv ? "number\ttype\tcolor\todor\tappearance\ttranslucency\n"
                        : "number,type,color,odor,appearance,translucency\r\n";
        addNumber();
        for (const int list : {TypeList, ColorList, OdorList, AppearanceList, TranslucencyList}) {
            addLiteral(between);
            addField(list);
        }
        addLiteral(lineEnd);
        break;
    }
    case ReportFormat::Markdown:
        m_opening = "| # | Type | Color | Odor/taste | Appearance | Translucency |\n"
                    "| ---: | --- | --- | --- | --- | --- |\n";
        addLiteral("| ");
        addNumber();
        for (const int list : {TypeList, ColorList, OdorList, AppearanceList, TranslucencyList}) {
            addLiteral(" | ");
            addField(list);
        }
        addLiteral(" |\n");
        break;
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        // "text" is the report line, its literals written as they stand inside a JSON string.
        addLiteral("{\"number\": ");
        addNumber();
        addLiteral(", \"type\": \"");
        addField(TypeList);
        addLiteral("\", \"color\": \"");
        addField(ColorList);
        addLiteral("\", \"odor\": \"");
        addField(OdorList);
        addLiteral("\", \"appearance\": \"");
        addField(AppearanceList);
        addLiteral("\", \"translucency\": \"");
        addField(TranslucencyList);
        addLiteral("\", \"text\": \"");
        addNumber();
        addLiteral("\\t: ");
        addField(TypeList);
        addLiteral("\\t");
        addField(ColorList);
        addLiteral("-colored, ");
        addField(OdorList);
        addLiteral(" odor/taste, ");
        addField(AppearanceList);
        addLiteral(", ");
        addField(TranslucencyList);
        addLiteral(" appearance.\"}");
        if (format == ReportFormat::Jsonl) {
            addLiteral("\n");
        } else {
            m_opening = "{\"seed\": " + QByteArray::number(seed) +
                        ", \"count\": " + QByteArray::number(potions) + ", \"potions\": [";
            m_firstSeparator = "\n";
            m_separator = ",\n";
            m_closing = "\n]}\n";
        }
        break;
    }
    endRow();
    m_worstPotion += std::max(m_firstSeparator.size(), m_separator.size());
}

// One statement per draw, in the fixed order: type, color, odor, appearance, translucency.
inline void FormattedReport::drawPotion(RandomState& state, std::array<int, ListCount>& index) const
{
    const int type =
        WeightedWalk(m_catalogue.Weights.data(), m_counts[TypeList], RandomBelow(state, m_total));
    index[TypeList] = type < 0 ? NoTypeIndex : type;
    index[ColorList] = RandomBelow(state, m_counts[ColorList]);
    index[OdorList] = RandomBelow(state, m_counts[OdorList]);
    index[AppearanceList] = RandomBelow(state, m_counts[AppearanceList]);
    index[TranslucencyList] = RandomBelow(state, m_counts[TranslucencyList]);
}

FormattedReport::Piece FormattedReport::keep(QByteArray bytes)
{
    const qsizetype size = bytes.size();
    bytes.resize(size + Block, '\0');
    bytes.squeeze(); // escaping took room for the worst case
    m_storage.push_back(std::move(bytes));
    return {m_storage.back().constData(), size};
}

void FormattedReport::addLiteral(const char* bytes)
{
    m_pending += bytes;
}

void FormattedReport::addField(int list)
{
    // An empty list still takes entry 0, as the draws do.
    const int stored = std::max(m_counts[std::size_t(list)], 1);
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
    m_row.push_back({Step::Field, {}, list, m_tables.size() - 1});
    m_worstPotion += longest;
    m_pending.clear();
}

void FormattedReport::addNumber()
{
    endRow();
    m_row.push_back({Step::Number, {}, 0, 0});
    m_worstPotion += NumberRoom;
}

void FormattedReport::endRow()
{
    if (m_pending.isEmpty())
        return;
    m_row.push_back({Step::Literal, keep(m_pending), 0, 0});
    m_worstPotion += m_pending.size();
    m_pending.clear();
}

void FormattedReport::composePiece(QByteArray& out, qsizetype pieceBytes)
{
    if (m_closed)
        return;
    const qsizetype start = out.size();
    if (!m_opened) {
        out += m_opening;
        m_opened = true;
    }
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
    out.resize(used + pieceBytes + m_worstPotion + m_closing.size() + Block);
    char* const base = out.data();
    char* p = base + used;
    char* const full = base + start + pieceBytes;

    RandomState state = m_state;
    std::array<int, ListCount> index{};
    Counter number(m_next);
    for (bool first = true; m_next <= m_last && (first || p < full); first = false) {
        drawPotion(state, index);

        const QByteArray& separator = m_next == 1 ? m_firstSeparator : m_separator;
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
        if (!m_partWay.drawn) {
            drawPotion(m_state, m_partWay.index);
            m_partWay.drawn = true;
            m_partWay.number = QByteArray::number(m_next);
        }
        for (; m_partWay.step <= m_row.size(); ++m_partWay.step) {
            if (!m_partWay.inLongText) {
                const Piece part = partOf(m_partWay.step);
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
        m_partWay = {};
        ++m_next;
    }
}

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
    return text.ansi.isEmpty() ? nullptr : &text;
}

} // namespace vialwright
