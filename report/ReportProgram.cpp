/*
 * Turns the parsed arguments into a report on standard output or in a file, and into an exit
 * status. Run makes its refusals first, then loads the catalogue and passes it to the odds or the
 * potions. Both choose a writer by format: text and the field formats stream through ProgramOutput
 * in pieces, while a workbook is made whole in a temporary file and copied. Only Finish completes
 * the output, so a report that broke off stays unfinished and ends in a complaint and a failed
 * status.
 */
#include "report/ReportProgram.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "cli/ProgramMessages.h"
#include "cli/ProgramOutput.h"
#include "cli/ProgramRun.h"
#include "generation/OddsFormats.h"
#include "generation/PotionFormats.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"
#include "report/OutputCheck.h"
#include "report/ReportArguments.h"
#include "report/ReportUsage.h"
#include "report/WorkbookOutput.h"
#include "workbook/XlsxReport.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace vialwright {

namespace {

const ProgramMessages Messages("vialwright-report");

// Report bytes composed per write. Memory stays at a few of these whatever the lists hold: a
// potion longer than this goes out a part at a time, straight from the catalogue's texts.
constexpr qsizetype ChunkBytes = qsizetype(64) << 10;
// Pieces of the field formats: larger than the output's blocks, so they go out without a copy.
constexpr qsizetype FormattedPieceBytes = qsizetype(256) << 10;

// Ends the output after what was written; on failure says why, naming what could not be
// written.
int Finish(ProgramOutput& output, const QString& what, bool written)
{
    // The short circuit matters: after a failed write finish() is not called, so a partial report
    // is never completed. errorString() then tells of whichever of the two steps failed.
    if (written && output.finish())
        return ExitStatus::Success;
    Messages.complain(QStringLiteral("cannot write the %1: %2").arg(what, output.errorString()));
    return ExitStatus::Failed;
}

int WriteAndFinish(ProgramOutput& output, const QString& what, QByteArrayView text)
{
    return Finish(output, what, output.write(text));
}

// The report in chunks of about ChunkBytes.
[[nodiscard]] bool WriteReport(ReportComposer& composer, ProgramOutput& output)
{
    QByteArray lines;
    // Splits long data so that no write exceeds ChunkBytes: 150000 bytes go out as 65536, 65536
    // and 18928. Empty data writes nothing and counts as success.
    const auto put = [&](QByteArrayView utf8) {
        for (qsizetype at = 0; at < utf8.size(); at += ChunkBytes) {
            if (!output.write(utf8.sliced(at, std::min(ChunkBytes, utf8.size() - at))))
                return false;
        }
        return true;
    };
    while (!composer.atEnd()) {
        lines.resize(0);
        // A result of 0 while potions remain means the next line was not composed here. It must
        // then be taken singly below, or the loop would not advance.
        if (composer.composeLines(lines, composer.potionCount(), ChunkBytes) > 0) {
            if (!put(lines))
                return false;
            continue;
        }
        // The number is read before takePotion moves the composer on. The parts are views, so
        // number and potion are kept in locals until the last part is written.
        const QByteArray number = QByteArray::number(composer.nextNumber());
        const Potion potion = composer.takePotion();
        for (const QByteArrayView part : ReportLineParts(number, potion)) {
            if (!put(part))
                return false;
        }
    }
    return true;
}

// The workbook made and copied out; on failure says why, and the output is not finished.
int FinishWorkbook(ProgramOutput& output, const QString& what, const WorkbookMaker& make)
{
    const Expected<void> written = WriteWorkbook(output, make);
    if (written)
        return Finish(output, what, true);
    // The reason comes from written, not from output: the failure may lie in making or reading the
    // temporary file, of which output knows nothing.
    Messages.complain(QStringLiteral("cannot write the %1: %2").arg(what, written.error()));
    return ExitStatus::Failed;
}

[[nodiscard]] bool WriteFormatted(FormattedReport& report, ProgramOutput& output)
{
    QByteArray piece;
    while (!report.atEnd()) {
        // composePieceOfBytes appends, so the piece is emptied each time; otherwise earlier pieces
        // would be written again.
        piece.resize(0);
        report.composePieceOfBytes(piece, FormattedPieceBytes);
        if (!output.write(piece))
            return false;
    }
    return true;
}

int WriteOddsOf(const Catalogue& catalogue, const BatchFormat& format, ProgramOutput& output)
{
    const QString what = QStringLiteral("odds");
    if (format.isWorkbook()) {
        return FinishWorkbook(output, what, [&catalogue](const QString& path) {
            return WriteXlsxOdds(path, catalogue, ComputeOdds(catalogue));
        });
    }
    // Reached only for formats that are not workbooks; the dereference relies on each of those
    // having a report format.
    const bool written = WriteOdds(catalogue, ComputeOdds(catalogue), *format.report,
                                   [&output](QByteArrayView part) { return output.write(part); });
    return Finish(output, what, written);
}

int WritePotionsOf(const Catalogue& catalogue, const ReportArguments& arguments,
                   ProgramOutput& output)
{
    // A batch from the clock can be repeated only by someone who learns its seed.
    const quint32 seed = arguments.seed ? *arguments.seed : ClockSeed();
    // Shown only for a seed taken from the clock, and only to a terminal, so redirected standard
    // error gets no extra line. A failure to show it does not stop the report.
    if (!arguments.seed && IsTerminal(StandardStream::Error))
        (void)WriteStandardError("seed: " + QByteArray::number(seed) + '\n');
    RandomState random;
    SeedRandom(random, seed);

    const QString what = QStringLiteral("report");
    if (arguments.format.isWorkbook()) {
        return FinishWorkbook(output, what, [&](const QString& path) {
            return WriteXlsxPotions(path, catalogue, random, arguments.count);
        });
    }
    bool written = false;
    if (arguments.format.report == ReportFormat::Text) {
        ReportComposer composer(catalogue, random, arguments.count);
        written = WriteReport(composer, output);
    } else {
        // The seed goes along besides the seeded state because the JSON document names it.
        FormattedReport report(catalogue, random, arguments.count, *arguments.format.report, seed);
        written = WriteFormatted(report, output);
    }
    return Finish(output, what, written);
}

int Run(const ReportArguments& arguments)
{
    ProgramOutput output;
    // The order is that of the branches below, so --help with --odds is called help in the message
    // too.
    const QString what = arguments.help      ? QStringLiteral("help")
                         : arguments.version ? QStringLiteral("version")
                         : arguments.odds    ? QStringLiteral("odds")
                                             : QStringLiteral("report");
    // With --output a closed standard output does not matter, except for help and version, which
    // return before the file is opened and so go to standard output regardless.
    if ((arguments.output.isEmpty() || arguments.help || arguments.version) &&
        Messages.standardOutputClosed(what))
        return ExitStatus::Failed;
    if (arguments.help)
        return WriteAndFinish(output, QStringLiteral("help"), ReportUsage().toUtf8());
    if (arguments.version)
        return WriteAndFinish(output, QStringLiteral("version"),
                              (ReportVersion() + u'\n').toUtf8());

    // Comes before writeTo, so an output that names a list file is refused before anything is done
    // to it.
    if (!arguments.output.isEmpty()) {
        if (const Expected<void> usable = OutputNamesNoList(arguments.output, arguments.folder);
            !usable)
            return Messages.badArguments(usable.error());
    }
    if (!arguments.output.isEmpty() && !output.writeTo(arguments.output)) {
        Messages.complain(QStringLiteral("cannot write '%1': %2")
                              .arg(ShownPath(arguments.output), output.errorString()));
        return ExitStatus::Failed;
    }
    // Asked after writeTo has set the destination, so --output FILE lets a workbook through even
    // when standard output is a terminal.
    if (arguments.format.isWorkbook() && output.isTerminal()) {
        return Messages.badArguments(
            QStringLiteral("xlsx is a workbook, not text to show: name a file with --output, "
                           "or send standard output to a file or a pipe"));
    }

    const std::optional<CodePage> codePage = ChosenCodePage(arguments.codePage, Messages);
    if (!codePage)
        return ExitStatus::Failed;

    // Findings from loading are warnings only: the run goes on with the catalogue as loaded.
    Catalogue catalogue;
    ListFolder folder(arguments.folder, *codePage);
    WarnOfFindings(folder.LoadCatalogue(catalogue), arguments.folder, Messages);

    return arguments.odds ? WriteOddsOf(catalogue, arguments.format, output)
                          : WritePotionsOf(catalogue, arguments, output);
}

} // namespace

int RunReportProgram(int argc, char* argv[])
{
    return RunProgram(argc, argv, Messages, ParseReportArguments, Run);
}

} // namespace vialwright
