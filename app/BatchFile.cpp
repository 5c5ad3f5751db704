/*
 * Writes a generated batch to a file in the chosen format. WriteBatchFile checks the target, then
 * picks one of three sources of bytes: a finished workbook read back from a temporary file, the
 * caller's report text, or a report composed piece by piece. Each source hands WriteAtomically one
 * chunk per call until it returns false.
 */
#include "app/BatchFile.h"

#include "generation/PotionFormats.h"
#include "workbook/TemporaryWorkbook.h"
#include "workbook/XlsxReport.h"

namespace vialwright {

namespace {

// Bytes of a field format composed per write.
constexpr qsizetype PieceBytes = qsizetype(256) << 10;

Expected<void> WriteWorkbookFile(const QString& path, const GeneratedBatch& batch)
{
    TemporaryWorkbook workbook;
    const bool made = workbook.make([&batch](const QString& at) {
        // Drawing advances the state, so it works on a copy and the batch can be written again
        // with the same potions.
        RandomState state = batch.start;
        return WriteXlsxPotions(at, batch.catalogue, state, batch.count);
    });
    if (!made)
        return Unexpected{workbook.errorString()};
    // Declared outside the lambda because chunk is only a view of its bytes.
    QByteArray block;
    return WriteAtomically(path, [&](QByteArrayView& chunk, QString& error) {
        if (!workbook.read(block)) {
            error = workbook.errorString();
            return false;
        }
        chunk = block;
        // An empty block ends the file; unlike the failed read above, it leaves error unset.
        return !block.isEmpty();
    });
}

Expected<void> WriteFormattedFile(const QString& path, ReportFormat format,
                                  const GeneratedBatch& batch)
{
    RandomState state = batch.start;
    FormattedReport report(batch.catalogue, state, batch.count, format, batch.seed);
    QByteArray piece;
    return WriteAtomically(path, [&](QByteArrayView& chunk, QString&) {
        if (report.atEnd())
            return false;
        piece.resize(0);
        report.composePieceOfBytes(piece, PieceBytes);
        chunk = piece;
        return true;
    });
}

} // namespace

Expected<void> WriteBatchFile(const QString& path, const BatchFormat& format,
                              const GeneratedBatch& batch, const ChunkSource& reportText)
{
    if (Expected<void> usable = UsableSaveTarget(path); !usable)
        return usable;
    if (format.isWorkbook())
        return WriteWorkbookFile(path, batch);
    if (*format.report == ReportFormat::Text)
        return WriteAtomically(path, reportText);
    return WriteFormattedFile(path, *format.report, batch);
}

} // namespace vialwright
