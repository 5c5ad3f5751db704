/*
 * Words the notices about a save of the types that failed, met another program's version or
 * replaced it. The functions only return text, so showing or printing it is left to the caller.
 * Those given a RecoveryCopy choose between two wordings: where the copy is, or the reason there
 * is none. The standard error lines wrap the box texts, so a change of wording in a box reaches
 * the terminal too.
 */
#include "app/SaveNotices.h"

#include <QCoreApplication>
#include <QDir>

namespace vialwright {

namespace {

[[nodiscard]] QString ThisWindow()
{
    return QStringLiteral("this window (%1, process %2)")
        .arg(QCoreApplication::applicationName())
        .arg(QCoreApplication::applicationPid());
}

} // namespace

QString UnsavedTypesBoxText(const RecoveryCopy& kept)
{
    // PathOf() is asked before the outcome is known because both wordings name the path: where the
    // copy is, or where it could not be made.
    const QString path = QDir::toNativeSeparators(PathOf(kept));
    if (kept)
        return QStringLiteral("The potion types were not saved to \"Types.pot\". A copy of them "
                              "is kept in ") +
               path + QStringLiteral(".");
    return QStringLiteral("The potion types were not saved to \"Types.pot\", and no copy of them "
                          "could be kept in ") +
           path + QStringLiteral(" (") + kept.error().reason + QStringLiteral(").");
}

QString ChangedTypesBoxText(const QString& copyPath)
{
    // The path is joined with + and not put in by a chain of arg() calls, where a "%1" in a
    // folder's name would be taken for a marker.
    return QStringLiteral("Types.pot was changed by another program since it was read; that "
                          "version is kept in ") +
           QDir::toNativeSeparators(copyPath) +
           QStringLiteral(", and Types.pot now holds the potion types of ") + ThisWindow() +
           QStringLiteral(".");
}

QString ChangedTypesMessage(const QString& copyPath)
{
    return QStringLiteral("vialwright: ") + ChangedTypesBoxText(copyPath) + QLatin1Char('\n');
}

QString ChangedFileQuestion(const QString& typesPath)
{
    return QStringLiteral("%1 was changed by another program since this window read it, and "
                          "this window's potion types were changed too.")
        .arg(QDir::toNativeSeparators(typesPath));
}

QString ChangedFileDetails()
{
    // Explains KeepFileButton and then ReplaceFileButton, so it has to change along with what
    // either button does.
    return QStringLiteral("Keep the file's version, and this window's types go to a file of "
                          "their own; or replace it, and the file's version goes there.");
}

QString KeptFileBoxText(const RecoveryCopy& kept)
{
    const QString path = QDir::toNativeSeparators(PathOf(kept));
    // Both outcomes open with this, since the file keeps the other version even when no copy of
    // this window's types could be made.
    const QString left = QStringLiteral("\"Types.pot\" keeps the other program's version. ");
    if (kept)
        return left + QStringLiteral("The potion types of ") + ThisWindow() +
               QStringLiteral(" are kept in ") + path + QStringLiteral(".");
    return left + QStringLiteral("No copy of the potion types of ") + ThisWindow() +
           QStringLiteral(" could be kept in ") + path + QStringLiteral(" (") +
           kept.error().reason + QStringLiteral(").");
}

QString KeptFileMessage(const RecoveryCopy& kept)
{
    return QStringLiteral("vialwright: ") + KeptFileBoxText(kept) + QLatin1Char('\n');
}

} // namespace vialwright
