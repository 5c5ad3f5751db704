/*
 * Asks for a file name and writes the last batch or the report's text there. One array of formats
 * drives the whole exchange: it fills the dialog's filters and extensions, and the filter index in
 * the answer leads back into it. A cancelled dialog ends the work silently, while a failed write
 * ends in an error box.
 */
#include "app/SavePotions.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <array>

namespace vialwright {

namespace {

// The formats in the order the dialog offers them: the report itself first, then the
// spreadsheet, then the rest.
std::array<BatchFormat, 7> OfferedFormats()
{
    // The order carries meaning: entry 0 gives the suggested file name its extension, and it is
    // the format used when the filter index is negative.
    return {BatchFormatOf(ReportFormat::Text),     WorkbookFormat(),
            BatchFormatOf(ReportFormat::Csv),      BatchFormatOf(ReportFormat::Tsv),
            BatchFormatOf(ReportFormat::Markdown), BatchFormatOf(ReportFormat::Json),
            BatchFormatOf(ReportFormat::Jsonl)};
}

} // namespace

void SavePotionsAs(Dialogs& dialogs, const QString& listsFolder, const GeneratedBatch& batch,
                   const ReportAsItStands& report)
{
    const std::array<BatchFormat, 7> offered = OfferedFormats();
    Dialogs::SaveFileQuestion question;
    question.caption =
        QString::fromUtf16(report.typedSince ? SaveTypedPotionsCaption : SavePotionsCaption);
    question.folder = QDir(listsFolder).absolutePath();
    question.fileName = QStringLiteral("potions.") + offered[0].extension.toString();
    // Filters and extensions grow in step, so one index means the same format in both lists and in
    // offered.
    for (const BatchFormat& format : offered) {
        question.filters.append(
            QStringLiteral("%1 (*.%2)").arg(format.title.toString(), format.extension.toString()));
        question.extensions.append(format.extension.toString());
    }
    const std::optional<Dialogs::SaveFileAnswer> answer = dialogs.askSaveFile(question);
    if (!answer || answer->path.isEmpty())
        return;
    // The file's extension wins over the filter. The fallback is worked out even then, so the
    // index must be valid in either case: with seven formats, -1 becomes 0 and 9 becomes 6.
    const BatchFormat format = BatchFormatOfFile(answer->path)
                                   .value_or(offered[std::size_t(std::clamp<qsizetype>(
                                       answer->filter, 0, qsizetype(offered.size()) - 1))]);
    // A batch of many potions takes a few seconds as a workbook.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The guard restores the cursor if the write throws. On the normal path it is dismissed and
    // the cursor restored by hand, so that the error box does not appear under a wait cursor;
    // without dismiss() the restore would run twice.
    auto restored = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const Expected<void> saved = WriteBatchFile(answer->path, format, batch, report.text);
    restored.dismiss();
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        dialogs.showError(QStringLiteral("The potions could not be saved to \"%1\": %2")
                              .arg(QDir::toNativeSeparators(answer->path), saved.error()));
    }
}

} // namespace vialwright
