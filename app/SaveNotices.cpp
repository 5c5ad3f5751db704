/*
 * Builds the notices about unsaved or externally changed types as strings, with paths in the
 * platform's own separators; showing them is left to the caller.
 */
#include "app/SaveNotices.h"

#include <QDir>

namespace vialwright {

QString UnsavedTypesBoxText(const RecoveryResult& kept)
{
    const QString path = QDir::toNativeSeparators(kept.path);
    // The path is named in both outcomes, the error only when no copy was kept.
    if (kept.ok)
        return QStringLiteral("The potion types were not saved to \"Types.pot\". A copy of them "
                              "is kept in ") +
               path + QStringLiteral(".");
    return QStringLiteral("The potion types were not saved to \"Types.pot\", and no copy of them "
                          "could be kept in ") +
           path + QStringLiteral(" (") + kept.error + QStringLiteral(").");
}

QString ChangedTypesBoxText(const QString& copyPath)
{
    return QStringLiteral("Types.pot was changed by another program since it was read; that "
                          "version is kept in ") +
           QDir::toNativeSeparators(copyPath);
}

QString ChangedTypesMessage(const QString& copyPath)
{
    // Reuses the box text so that both wordings stay alike; the newline ends the line on the
    // terminal.
    return QStringLiteral("vialwright: ") + ChangedTypesBoxText(copyPath) + QLatin1Char('\n');
}

} // namespace vialwright
