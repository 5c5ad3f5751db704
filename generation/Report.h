#pragma once

#include "Draws.h"

namespace vialwright {

// Appends one report line, without a line break, to out.
void AppendReportLine(QByteArray& out, qint64 number, const Potion& potion);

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
    [[nodiscard]] qint64 total() const { return m_last < 1 ? 0 : m_last; }

    // Appends up to maxLines lines to out, each ended by '\n'. Returns how many it appended.
    // Keep out's capacity between calls (resize(0) rather than clear()) to avoid reallocating.
    qint64 composeLines(QByteArray& out, qint64 maxLines);

private:
    const Catalogue& m_catalogue;
    RandomState& m_state;
    qint32 m_totalWeight;
    qint64 m_next = 1;
    qint64 m_last;
};

// The whole report at once, lines ended by '\n' (Windows-1252 bytes).
[[nodiscard]] QByteArray ComposeReport(const Catalogue& catalogue, RandomState& state,
                                       qint32 count);

} // namespace vialwright
