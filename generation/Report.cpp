#include "generation/Report.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vialwright {

namespace {

// A borrowed run of bytes; the catalogue keeps the texts alive for the length of one call.
struct Piece
{
    const char* data;
    qsizetype size;
};

Piece PieceOf(const Text& text)
{
    // constData() of an empty or null text is a valid pointer, so memcpy never sees null.
    return {text.constData(), text.size()};
}

char* Put(char* out, Piece piece)
{
    std::memcpy(out, piece.data, size_t(piece.size));
    return out + piece.size;
}

template <std::size_t N>
char* PutLiteral(char* out, const char (&literal)[N])
{
    std::memcpy(out, literal, N - 1);
    return out + (N - 1);
}

constexpr char AfterNumber[] = "\t: ";
constexpr char AfterType[] = "\t";
constexpr char AfterColor[] = "-colored, ";
constexpr char AfterOdor[] = " odor/taste, ";
constexpr char AfterAppearance[] = ", ";
constexpr char AfterTranslucency[] = " appearance.";

template <std::size_t N>
constexpr qsizetype LiteralSize(const char (&)[N])
{
    return qsizetype(N - 1);
}

// Bytes of a line besides the number and the five texts, counting the closing '\n'.
constexpr qsizetype LiteralBytes =
    LiteralSize(AfterNumber) + LiteralSize(AfterType) + LiteralSize(AfterColor) +
    LiteralSize(AfterOdor) + LiteralSize(AfterAppearance) + LiteralSize(AfterTranslucency) + 1;
static_assert(LiteralBytes == 42);

struct LineParts
{
    Piece number;
    Piece type;
    Piece color;
    Piece odor;
    Piece appearance;
    Piece translucency;
};

char* PutLine(char* out, const LineParts& parts)
{
    out = Put(out, parts.number);
    out = PutLiteral(out, AfterNumber);
    out = Put(out, parts.type);
    out = PutLiteral(out, AfterType);
    out = Put(out, parts.color);
    out = PutLiteral(out, AfterColor);
    out = Put(out, parts.odor);
    out = PutLiteral(out, AfterOdor);
    out = Put(out, parts.appearance);
    out = PutLiteral(out, AfterAppearance);
    out = Put(out, parts.translucency);
    return PutLiteral(out, AfterTranslucency);
}

// Room for the decimal text of any qint64, sign included.
constexpr int DecimalRoom = 20;

constexpr char DigitPairs[] = "00010203040506070809"
                              "10111213141516171819"
                              "20212223242526272829"
                              "30313233343536373839"
                              "40414243444546474849"
                              "50515253545556575859"
                              "60616263646566676869"
                              "70717273747576777879"
                              "80818283848586878889"
                              "90919293949596979899";

// Writes value as plain decimal so that it ends just before `end`; returns where it starts.
char* PutDecimalBackwards(char* end, qint64 value)
{
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    char* p = end;
    while (magnitude >= 100) {
        const auto pair = std::size_t(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    }
    if (magnitude >= 10) {
        const auto pair = std::size_t(magnitude) * 2;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    } else {
        *--p = char('0' + magnitude);
    }
    if (value < 0)
        *--p = '-';
    return p;
}

// The number of the current line as decimal text, counted up in place: lines are numbered one
// after another, so each costs one increment rather than a division per digit.
class LineNumber
{
public:
    explicit LineNumber(qint64 first) : m_start(PutDecimalBackwards(std::end(m_digits), first)) {}
    LineNumber(const LineNumber&) = delete;
    LineNumber& operator=(const LineNumber&) = delete;

    [[nodiscard]] Piece piece() const { return {m_start, std::end(m_digits) - m_start}; }

    // Only for positive numbers, which are all the composer makes.
    void increment()
    {
        char* p = std::end(m_digits);
        while (p != m_start && *(p - 1) == '9')
            *--p = '0';
        if (p == m_start)
            *--m_start = '1';
        else
            ++*(p - 1);
    }

private:
    char m_digits[DecimalRoom];
    char* m_start;
};

qsizetype DecimalWidth(qint64 value)
{
    char digits[DecimalRoom];
    return std::end(digits) - PutDecimalBackwards(std::end(digits), value);
}

// The texts of one list as borrowed pieces, with the sizes the composer reserves room by.
struct ListPieces
{
    std::array<Piece, ListCapacity> pieces;
    int count = 0; // entries to draw from; 0 takes entry 0 without a draw
    qsizetype longest = 0;
    qsizetype meanSize = 0;

    ListPieces(const Catalogue& catalogue, int list) : count(UsedCount(catalogue, list))
    {
        const auto& texts = catalogue.Lists[list];
        qsizetype sum = 0;
        const int stored = std::max(count, 1);
        for (int i = 0; i < stored; ++i) {
            pieces[i] = PieceOf(texts[i]);
            longest = std::max(longest, pieces[i].size);
            sum += pieces[i].size;
        }
        meanSize = sum / stored;
    }
};

// A first reservation large enough for the whole call in the usual case, without asking for an
// absurd block when a huge run is composed in one call; growth takes over beyond it.
constexpr qsizetype ReserveCap = qsizetype(256) << 20;

qsizetype InitialRoom(qint64 lines, qsizetype expectedLine, qsizetype worstLine)
{
    const qsizetype limit = std::max(ReserveCap, worstLine);
    if (expectedLine > 0 && lines > (limit - worstLine) / expectedLine)
        return limit;
    return qsizetype(lines) * expectedLine + worstLine;
}

} // namespace

void AppendReportLine(QByteArray& out, qint64 number, const Potion& potion)
{
    char digits[DecimalRoom];
    char* start = PutDecimalBackwards(std::end(digits), number);
    const LineParts parts{{start, std::end(digits) - start},
                          PieceOf(potion.type),
                          PieceOf(potion.color),
                          PieceOf(potion.odor),
                          PieceOf(potion.appearance),
                          PieceOf(potion.translucency)};
    const qsizetype lineSize = parts.number.size + parts.type.size + parts.color.size +
                               parts.odor.size + parts.appearance.size + parts.translucency.size +
                               LiteralBytes - 1;
    const qsizetype at = out.size();
    out.resize(at + lineSize);
    PutLine(out.data() + at, parts);
}

std::array<QByteArrayView, 13> ReportLineParts(QByteArrayView number, const Potion& potion)
{
    return {number,
            AfterNumber,
            potion.type,
            AfterType,
            potion.color,
            AfterColor,
            potion.odor,
            AfterOdor,
            potion.appearance,
            AfterAppearance,
            potion.translucency,
            AfterTranslucency,
            "\n"};
}

ReportComposer::ReportComposer(const Catalogue& catalogue, RandomState& state, qint32 count)
    : ReportComposer(catalogue, state, count, 1)
{
}

ReportComposer::ReportComposer(const Catalogue& catalogue, RandomState& state, qint32 count,
                               qint64 firstNumber)
    : m_catalogue(catalogue), m_state(state), m_totalWeight(TotalWeight(catalogue)),
      m_next(std::max<qint64>(firstNumber, 1)), m_last(count)
{
}

qint64 ReportComposer::composeLines(QByteArray& out, qint64 maxLines, qsizetype maxBytes)
{
    if (maxLines <= 0 || atEnd() || out.size() >= maxBytes)
        return 0;
    const qint64 lines = std::min(maxLines, m_last - m_next + 1);
    const qint64 first = m_next;

    const ListPieces types(m_catalogue, TypeList);
    const ListPieces colors(m_catalogue, ColorList);
    const ListPieces odors(m_catalogue, OdorList);
    const ListPieces appearances(m_catalogue, AppearanceList);
    const ListPieces translucencies(m_catalogue, TranslucencyList);
    const qint32* weights = m_catalogue.Weights.data();
    const Piece noType{"", 0};

    const qsizetype fixed = DecimalWidth(m_next + lines - 1) + LiteralBytes;
    const qsizetype worstLine = fixed + types.longest + colors.longest + odors.longest +
                                appearances.longest + translucencies.longest;
    const qsizetype expectedLine = fixed + types.longest + colors.meanSize + odors.meanSize +
                                   appearances.meanSize + translucencies.meanSize;

    // The lines are written straight into out's buffer; out is cut back to what was written
    // whenever the work stops, so its bytes, the random state and the numbering always agree.
    qsizetype used = out.size();
    out.resize(used + std::min(InitialRoom(lines, expectedLine, worstLine), maxBytes - used));
    char* base = out.data();
    char* p = base + used;
    char* end = base + out.size();

    RandomState state = m_state;
    LineNumber number(m_next);
    qint64 done = 0;
    const auto commit = [&] {
        out.resize(p - base);
        m_state = state;
        m_next += done;
        done = 0;
    };

    for (qint64 i = 0; i < lines; ++i) {
        // The draws go into a copy, so that a line left out for the byte bound leaves its draws
        // to the next call. One statement per draw, in the fixed order: type, color, odor,
        // appearance, translucency.
        RandomState drawn = state;
        const int type = WeightedWalk(weights, types.count, RandomBelow(drawn, m_totalWeight));
        LineParts parts{number.piece(), type < 0 ? noType : types.pieces[type], {}, {}, {}, {}};
        parts.color = colors.pieces[RandomBelow(drawn, colors.count)];
        parts.odor = odors.pieces[RandomBelow(drawn, odors.count)];
        parts.appearance = appearances.pieces[RandomBelow(drawn, appearances.count)];
        parts.translucency = translucencies.pieces[RandomBelow(drawn, translucencies.count)];
        const qsizetype lineSize = parts.number.size + parts.type.size + parts.color.size +
                                   parts.odor.size + parts.appearance.size +
                                   parts.translucency.size + LiteralBytes;
        if (lineSize > maxBytes - (p - base))
            break;
        if (end - p < lineSize) {
            commit();
            used = out.size();
            out.resize(std::min(maxBytes, used + std::max(used / 2, lineSize)));
            base = out.data();
            p = base + used;
            end = base + out.size();
        }
        state = drawn;
        p = PutLine(p, parts);
        *p++ = '\n';
        number.increment();
        ++done;
    }
    commit();
    return m_next - first;
}

Potion ReportComposer::takePotion()
{
    Potion potion = DrawPotion(m_catalogue, m_state, m_totalWeight);
    ++m_next;
    return potion;
}

QByteArray ComposeReport(const Catalogue& catalogue, RandomState& state, qint32 count)
{
    QByteArray report;
    ReportComposer composer(catalogue, state, count);
    composer.composeLines(report, composer.total());
    return report;
}

} // namespace vialwright
