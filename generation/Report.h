#pragma once

#include "generation/Draws.h"
#include "generation/ReportLine.h"

#include <QByteArrayView>

#include <array>
#include <limits>

namespace vialwright {

// Appends one report line, without a line break, to out.
void AppendReportLine(QByteArray& out, qint64 number, const Potion& potion);

// The number, the literal after it, each text and its literal, and the line break.
inline constexpr std::size_t ReportLinePartCount = 2 + 2 * LineTexts.size() + 1;

// The parts of one report line in their order, ending with its line break, the texts borrowed
// from the potion: for a writer that passes on texts too long to be copied into a line first.
[[nodiscard]] std::array<QByteArrayView, ReportLinePartCount> ReportLineParts(QByteArrayView number,
                                                                              const Potion& potion);

// A byte bound that never stops composing.
inline constexpr qsizetype NoByteBound = std::numeric_limits<qsizetype>::max();

// Makes a report of count potions in pieces, so that a long run can show progress, be
// cancelled, and still fill the box in one operation per piece. Draws advance the caller's
// random state, exactly as one uninterrupted run would. The total weight is taken once, when
// the composer is made; the catalogue must not change while the composer is in use.
class ReportComposer
{
public:
    ReportComposer(const Catalogue& catalogue, RandomState& state, qint32 count);
    // Continues a run at potion firstNumber (at least 1), for a caller whose state is where the
    // potions before it left it.
    ReportComposer(const Catalogue& catalogue, RandomState& state, qint32 count,
                   qint64 firstNumber);

    [[nodiscard]] bool atEnd() const { return m_next > m_last; }
    // Number of the next potion to compose (1 for the first).
    [[nodiscard]] qint64 nextNumber() const { return m_next; }
    // Potions in the whole run, those composed already included.
    [[nodiscard]] qint64 potionCount() const { return m_last < 1 ? 0 : m_last; }

    // Appends up to maxLines lines to out, each ended by '\n', and stops before a line that
    // would take out past maxBytes: the draws of that line are left for the next call. Returns
    // how many it appended, 0 when the very next line passes maxBytes on its own.
    // Keep out's capacity between calls (resize(0) rather than clear()) to avoid reallocating.
    qint64 composeLines(QByteArray& out, qint64 maxLines, qsizetype maxBytes = NoByteBound);

    // Draws the next potion as one composed line would, without composing it; its number is
    // nextNumber() before the call. Only before atEnd().
    [[nodiscard]] Potion takePotion();

private:
    const Catalogue& m_catalogue;
    RandomState& m_state;
    qint32 m_totalWeight;
    qint64 m_next = 1;
    qint64 m_last;
};

// The whole report at once, lines ended by '\n' (UTF-8).
[[nodiscard]] QByteArray ComposeReport(const Catalogue& catalogue, RandomState& state,
                                       qint32 count);

} // namespace vialwright
