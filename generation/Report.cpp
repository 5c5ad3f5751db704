#include "generation/Report.h"

#include "generation/LineNumber.h"
#include "generation/ReportLine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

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

char* PutLiteral(char* out, std::string_view literal)
{
    std::memcpy(out, literal.data(), literal.size());
    return out + literal.size();
}

// The five texts of a line by list number.
using LineTextPieces = std::array<Piece, ListCount>;

LineTextPieces PiecesOf(const Potion& potion)
{
    LineTextPieces texts;
    texts[TypeList] = PieceOf(potion.type);
    texts[ColorList] = PieceOf(potion.color);
    texts[OdorList] = PieceOf(potion.odor);
    texts[AppearanceList] = PieceOf(potion.appearance);
    texts[TranslucencyList] = PieceOf(potion.translucency);
    return texts;
}

// Unrolled over the layout, so that every literal is a copy of a size known when compiling.
template <std::size_t... I>
char* PutTexts(char* out, const LineTextPieces& texts, std::index_sequence<I...>)
{
    ((out = Put(out, texts[LineTexts[I].list]), out = PutLiteral(out, LineTexts[I].after)), ...);
    return out;
}

char* PutLine(char* out, Piece number, const LineTextPieces& texts)
{
    out = Put(out, number);
    out = PutLiteral(out, AfterNumber);
    return PutTexts(out, texts, std::make_index_sequence<LineTexts.size()>());
}

qsizetype LineSize(Piece number, const LineTextPieces& texts)
{
    qsizetype size = number.size + LineLiteralBytes;
    for (const Piece& text : texts)
        size += text.size;
    return size;
}

// The texts of one list as borrowed pieces, with the sizes the composer reserves room by. The
// types keep the empty text at NoTypeIndex, for a walk that picks none.
struct ListPieces
{
    std::array<Piece, ListCapacity + 1> pieces;
    qsizetype longest = 0;
    qsizetype meanSize = 0;

    ListPieces(const Catalogue& catalogue, const DrawSource& source, int list)
    {
        const auto& texts = catalogue.Lists[list];
        qsizetype sum = 0;
        // An empty list still gives entry 0.
        const int stored = std::max(source.counts[std::size_t(list)], 1);
        for (int i = 0; i < stored; ++i) {
            pieces[i] = PieceOf(texts[i]);
            longest = std::max(longest, pieces[i].size);
            sum += pieces[i].size;
        }
        pieces[NoTypeIndex] = {"", 0};
        meanSize = sum / stored;
    }
};

// Every list's pieces, by list number, and the texts of a drawn potion among them.
struct CataloguePieces
{
    std::array<ListPieces, ListCount> lists;

    CataloguePieces(const Catalogue& catalogue, const DrawSource& source)
        : lists{ListPieces(catalogue, source, ColorList), ListPieces(catalogue, source, OdorList),
                ListPieces(catalogue, source, AppearanceList),
                ListPieces(catalogue, source, TranslucencyList),
                ListPieces(catalogue, source, TypeList)}
    {
    }

    [[nodiscard]] LineTextPieces texts(const PotionIndices& index) const
    {
        LineTextPieces texts;
        for (std::size_t list = 0; list < texts.size(); ++list)
            texts[list] = lists[list].pieces[std::size_t(index[list])];
        return texts;
    }

    // The longest line's texts, and the usual one's: the longest type, as the draws favour no
    // attribute entry, the mean of each attribute list.
    [[nodiscard]] qsizetype longestTexts() const
    {
        qsizetype bytes = 0;
        for (const ListPieces& list : lists)
            bytes += list.longest;
        return bytes;
    }
    [[nodiscard]] qsizetype expectedTexts() const
    {
        qsizetype bytes = lists[TypeList].longest;
        for (const int list : {ColorList, OdorList, AppearanceList, TranslucencyList})
            bytes += lists[std::size_t(list)].meanSize;
        return bytes;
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
    const char* start = PutDecimalBackwards(std::end(digits), number);
    const Piece numberPiece{start, std::end(digits) - start};
    const LineTextPieces texts = PiecesOf(potion);
    const qsizetype at = out.size();
    out.resize(at + LineSize(numberPiece, texts));
    PutLine(out.data() + at, numberPiece, texts);
}

std::array<QByteArrayView, ReportLinePartCount> ReportLineParts(QByteArrayView number,
                                                                const Potion& potion)
{
    const LineTextPieces texts = PiecesOf(potion);
    std::array<QByteArrayView, ReportLinePartCount> parts;
    auto part = parts.begin();
    *part++ = number;
    *part++ = QByteArrayView(AfterNumber.data(), qsizetype(AfterNumber.size()));
    for (const LineText& text : LineTexts) {
        const Piece piece = texts[text.list];
        *part++ = QByteArrayView(piece.data, piece.size);
        *part++ = QByteArrayView(text.after.data(), qsizetype(text.after.size()));
    }
    *part = "\n";
    return parts;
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

    const DrawSource source(m_catalogue, m_totalWeight);
    const CataloguePieces pieces(m_catalogue, source);
    const qsizetype fixed = DecimalWidth(m_next + lines - 1) + LineLiteralBytes + 1;
    const qsizetype worstLine = fixed + pieces.longestTexts();

    // The lines are written straight into out's buffer; out is cut back to what was written
    // whenever the work stops, so its bytes, the random state and the numbering always agree.
    qsizetype used = out.size();
    out.resize(used + std::min(InitialRoom(lines, fixed + pieces.expectedTexts(), worstLine),
                               maxBytes - used));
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
        // to the next call.
        RandomState drawn = state;
        const Piece numberPiece{number.data(), number.size()};
        const LineTextPieces texts = pieces.texts(DrawPotionIndices(source, drawn));
        const qsizetype lineSize = LineSize(numberPiece, texts) + 1;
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
        p = PutLine(p, numberPiece, texts);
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
    composer.composeLines(report, composer.potionCount());
    return report;
}

} // namespace vialwright
