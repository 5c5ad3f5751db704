#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Draws.h"
#include "generation/FieldEscapes.h"
#include "generation/Random.h"
#include "generation/ReportFormat.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace vialwright {

// A batch of potions in one of the field formats (every format but Text, which is the
// composer's), written piece by piece in UTF-8 so that no run holds more than a piece in memory.
// The draws are those of the text report: the same order, from the same random state, so that
// the same seed gives the same potions in every format. The catalogue must not change while
// the report is in use; its texts are escaped once, when the report is made, but for those
// longer than LongTextBytes: those are escaped a part at a time each time they go out, so that
// memory never holds a second copy of a long text.
class FormattedReport
{
public:
    // A longer text is not held escaped. Far more than a word or a phrase, and few enough
    // bytes that the escaped texts together stay small.
    static constexpr qsizetype LongTextBytes = 4096;

    FormattedReport(const Catalogue& catalogue, RandomState& state, qint32 count,
                    ReportFormat format, quint32 seed);
    FormattedReport(const FormattedReport&) = delete;
    FormattedReport& operator=(const FormattedReport&) = delete;

    [[nodiscard]] bool atEnd() const { return m_closed; }

    // Appends the next piece to out: the opening first, then potions until the piece holds
    // pieceBytes, and the closing after the last. When any potion could be larger than
    // pieceBytes, or a list holds a long text, potions go out a part at a time and no piece
    // passes pieceBytes (but for the opening and closing); otherwise a piece holds whole
    // potions, passing pieceBytes by less than one, and room for that is taken in out.
    void composePieceOfBytes(QByteArray& out, qsizetype pieceBytes);

    // The most one potion can add, separators included (for a long text, a bound on its bytes).
    [[nodiscard]] qsizetype worstPotionBytes() const { return m_worstPotion; }

private:
    struct Piece
    {
        const char* data = nullptr;
        qsizetype size = 0;
    };
    // A potion's bytes are a few steps: its number, the drawn entry of a list together with the
    // fixed bytes before it, or fixed bytes at the end.
    struct Step
    {
        enum Kind
        {
            Literal,
            Number,
            Field,
        } kind;
        Piece literal;
        int list = 0;
        std::size_t table = 0; // in m_tables, for a field
    };
    // Per entry of a list, for one field: the fixed bytes before it and the escaped entry, or
    // for a long entry only the fixed bytes, its text beside them in the same place of a
    // LongTable. The types have one more, at NoTypeIndex, for a walk that picks none.
    using Table = std::array<Piece, ListCapacity + 1>;
    using LongTable = std::array<LongField, ListCapacity + 1>; // an empty text for a short one

    // Where a potion that goes out a part at a time stands: its draws, its step (0 for the
    // separator before it, k for m_row[k - 1]), the bytes of that step already written, and
    // whether those are all and its long text is on its way through m_longText.
    struct PartWay
    {
        bool drawn = false;
        PotionIndices index{};
        std::size_t step = 0;
        qsizetype offset = 0;
        bool inLongText = false;
        QByteArray number;
    };

    void layOutDelimited(bool tsv);
    void layOutMarkdown();
    void layOutJson(bool lines, quint32 seed, qint64 potions);
    void composeParts(QByteArray& out, qsizetype start, qsizetype pieceBytes);
    [[nodiscard]] Piece partOf(std::size_t step) const;
    [[nodiscard]] const LongField* longTextOf(std::size_t step) const;
    [[nodiscard]] Piece keep(QByteArray bytes);
    void addLiteral(QByteArrayView bytes);
    void addField(int list);
    void addNumber();
    void endRow();

    const Catalogue& m_catalogue;
    RandomState& m_state;
    ReportFormat m_format;
    DrawSource m_source;
    qint64 m_next = 1;
    qint64 m_last;
    bool m_opened = false;
    bool m_closed = false;

    std::vector<QByteArray> m_storage; // owns the bytes every piece points into
    std::vector<Table> m_tables;
    std::vector<LongTable> m_longTables; // beside m_tables
    bool m_hasLongTexts = false;
    FieldParts m_longText;
    std::vector<Step> m_row;
    QByteArray m_pending; // fixed bytes not yet joined to a step
    QByteArray m_opening;
    QByteArray m_firstSeparator;
    QByteArray m_separator;
    QByteArray m_closing;
    qsizetype m_worstPotion = 0;
    PartWay m_partWay;
};

} // namespace vialwright
