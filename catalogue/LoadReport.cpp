/*
 * Words the parts of findings that tell a user about a list file, each function building its text
 * from its arguments and constants alone.
 */
#include "catalogue/LoadReport.h"

#include "catalogue/Catalogue.h"

namespace vialwright {

QString QuotedText(const Text& text)
{
    // Cut after the character that makes QuotedLength, at the start of the next one.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A byte 10xxxxxx continues a UTF-8 character, so é (C3 A9) counts once; 61 letters are
        // cut to 60, while 60 stay whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters++ == QuotedLength)
            return QString::fromUtf8(text.first(i)) + QStringLiteral("...");
    }
    return QString::fromUtf8(text);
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
