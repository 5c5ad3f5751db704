#include "app/SavePotions.h"

#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>

#include <array>
#include <memory>

namespace vialwright {

namespace {

// The formats in the order the dialog offers them: the report itself first, then the
// spreadsheet, then the rest.
std::array<BatchFormat, 7> OfferedFormats()
{
    return {BatchFormatOf(ReportFormat::Text), WorkbookFormat(),
            BatchFormatOf(ReportFormat::Csv),  BatchFormatOf(ReportFormat::Tsv),
            BatchFormatOf(ReportFormat::Markdown), BatchFormatOf(ReportFormat::Json),
            BatchFormatOf(ReportFormat::Jsonl)};
}

// Characters of the report gathered before they go out as UTF-8.
constexpr qsizetype PieceCharacters = qsizetype(64) << 10;

} // namespace

ChunkSource ReportTextSource(const QTextDocument& report)
{
    struct Reading
    {
        QTextBlock block;
        QString text;
        QByteArray utf8;
    };
    auto reading = std::make_shared<Reading>();
    reading->block = report.begin();
    return [reading](QByteArrayView& chunk, QString&) {
        reading->text.resize(0);
        while (reading->block.isValid() && reading->text.size() < PieceCharacters) {
            reading->text += reading->block.text();
            reading->block = reading->block.next();
            // Blocks are the lines; the last one ends where the text does.
            if (reading->block.isValid())
                reading->text += u'\n';
        }
        if (reading->text.isEmpty())
            return false;
        reading->utf8 = reading->text.toUtf8();
        chunk = reading->utf8;
        return true;
    };
}

void SavePotionsAs(Dialogs& dialogs, const QString& listsFolder, const GeneratedBatch& batch,
                   const QTextDocument& report)
{
    const std::array<BatchFormat, 7> offered = OfferedFormats();
    Dialogs::SaveFileQuestion question;
    question.caption = QString::fromUtf16(report.isModified() ? SaveTypedPotionsCaption
                                                              : SavePotionsCaption);
    question.folder = QDir(listsFolder).absolutePath();
    question.fileName = QStringLiteral("potions.") + offered[0].extension.toString();
    for (const BatchFormat& format : offered) {
        question.filters.append(
            QStringLiteral("%1 (*.%2)").arg(format.title.toString(), format.extension.toString()));
        question.extensions.append(format.extension.toString());
    }
    const std::optional<Dialogs::SaveFileAnswer> answer = dialogs.askSaveFile(question);
    if (!answer || answer->path.isEmpty())
        return;
    const BatchFormat format = BatchFormatOfFile(answer->path)
                                   .value_or(offered[std::size_t(std::clamp<qsizetype>(
                                       answer->filter, 0, qsizetype(offered.size()) - 1))]);
    // A batch of many potions takes a few seconds as a workbook.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    auto restored = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const Expected<void> saved =
        WriteBatchFile(answer->path, format, batch, ReportTextSource(report));
    restored.dismiss();
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        dialogs.showError(QStringLiteral("The potions could not be saved to \"%1\": %2")
                              .arg(QDir::toNativeSeparators(answer->path), saved.error()));
    }
}

} // namespace vialwright
