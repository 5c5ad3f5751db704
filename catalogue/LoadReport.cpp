/*
 * Words shared by findings: quoted entries and the early end of data.
 */
#include "catalogue/LoadReport.h"

#include "catalogue/Ansi.h"

namespace vialwright {

QString QuotedText(const Text& text)
{
    if (text.size() <= QuotedBytes)
        return DecodeAnsi(text);
    // Cut before decoding, so only QuotedBytes bytes are ever decoded.
    return DecodeAnsi(text.first(QuotedBytes)) + QStringLiteral("...");
}

QString CutBySubstituteProblem()
{
    return QStringLiteral("the data end at a byte 0x1A on this line; what follows it was left out");
}

} // namespace vialwright
