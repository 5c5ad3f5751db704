#pragma once

#include <QList>

namespace vialwright {

// The report box's tab stops, in points: the ": " and the type after the number, the
// description, and a stop far right that no line reaches.
inline const QList<qreal> ReportTabStopsInPoints = {20, 100, 800};

} // namespace vialwright
