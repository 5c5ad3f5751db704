#include "Report.h"

namespace vialwright {

void AppendReportLine(QByteArray&, qint64, const Potion&) {}

ReportComposer::ReportComposer(const Catalogue& catalogue, RandomState& state, qint32 count)
    : m_catalogue(catalogue), m_state(state), m_totalWeight(0), m_last(count)
{
}

qint64 ReportComposer::composeLines(QByteArray&, qint64) { m_next = m_last + 1; return 0; }

QByteArray ComposeReport(const Catalogue&, RandomState&, qint32) { return {}; }

} // namespace vialwright
