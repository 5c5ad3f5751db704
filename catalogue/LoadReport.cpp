#include "catalogue/LoadReport.h"

#include "catalogue/Ansi.h"
#include "catalogue/Catalogue.h"

namespace vialwright {

QString QuotedText(const Text& text)
{
    if (text.size() <= QuotedLength)
        return DecodeAnsi(text);
    return DecodeAnsi(text.first(QuotedLength)) + QStringLiteral("...");
}

QString ListHoldsAtMost(int list)
{
    return QStringLiteral("the list holds at most %1 %2")
        .arg(ListCapacity)
        .arg(list == TypeList ? QStringLiteral("potion types") : QStringLiteral("entries"));
}

QString CutBySubstituteProblem()
{
    return QStringLiteral("the data end at a byte 0x1A on this line; what follows it was left out");
}

} // namespace vialwright
