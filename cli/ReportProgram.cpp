#include "cli/ReportProgram.h"
#include "cli/OutOfMemory.h"
#include "cli/Arguments.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "generation/OddsFormats.h"
#include "cli/Output.h"
#include "generation/PotionFormats.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "cli/Utf8Output.h"
#include "cli/XlsxOutput.h"
#include "cli/XlsxReport.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace vialwright {

namespace {

constexpr int BadArguments = 2;
constexpr int Failed = 1;
// Report bytes composed per write. Memory stays at a few of these whatever the lists hold: a
// potion longer than this goes out a part at a time, straight from the catalogue's texts.
constexpr qsizetype ChunkBytes = qsizetype(64) << 10;
// Pieces of the field formats: larger than the output's blocks, so they go out without a copy.
constexpr qsizetype FormattedPieceBytes = qsizetype(256) << 10;

// Warnings quote names from the list files, which may hold escape sequences: on a terminal
// they are shown as the report is.
void Complain(const QString& message)
{
    const QByteArray line = "vialwright-report: " + message.toUtf8() + '\n';
    (void)WriteStandardError(IsTerminal(StandardStream::Error) ? ShownOnTerminal(line) : line);
}

QString Where(const ReportArguments& arguments, const LoadFinding& finding)
{
    QString file =
        arguments.folder.isEmpty() ? finding.file : QDir(arguments.folder).filePath(finding.file);
    if (finding.line > 0)
        file += u':' + QString::number(finding.line);
    return file;
}

// Ends the output after what was written; on failure says why, naming what could not be
// written.
int Finish(ReportOutput& output, const QString& what, bool written)
{
    if (written && output.finish())
        return 0;
    Complain(QStringLiteral("cannot write the %1: %2").arg(what, output.errorString()));
    return Failed;
}

int WriteAndFinish(ReportOutput& output, const QString& what, QByteArrayView text)
{
    return Finish(output, what, output.write(text));
}

// A closed standard output was opened on the null device at start, which would take the
// report without a word and report success.
[[nodiscard]] bool StandardOutputClosed(const QString& what)
{
    if (!ClosedAtStart(StandardStream::Output))
        return false;
    Complain(QStringLiteral("cannot write the %1: standard output is closed").arg(what));
    return true;
}

// The report in Windows-1252 chunks of about ChunkBytes, each written as UTF-8.
[[nodiscard]] bool WriteReport(ReportComposer& composer, ReportOutput& output)
{
    const AnsiToUtf8 toUtf8;
    QByteArray lines;
    QByteArray utf8;
    const auto put = [&](QByteArrayView ansi) {
        for (qsizetype at = 0; at < ansi.size(); at += ChunkBytes) {
            if (!output.write(
                    toUtf8.convert(ansi.sliced(at, std::min(ChunkBytes, ansi.size() - at)), utf8)))
                return false;
        }
        return true;
    };
    while (!composer.atEnd()) {
        lines.resize(0);
        if (composer.composeLines(lines, composer.potionCount(), ChunkBytes) > 0) {
            if (!put(lines))
                return false;
            continue;
        }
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
int FinishWorkbook(ReportOutput& output, const QString& what, const WorkbookMaker& make)
{
    const QString problem = WriteWorkbook(output, make);
    if (problem.isEmpty())
        return Finish(output, what, true);
    Complain(QStringLiteral("cannot write the %1: %2").arg(what, problem));
    return Failed;
}

[[nodiscard]] bool WriteFormatted(FormattedReport& report, ReportOutput& output)
{
    QByteArray piece;
    while (!report.atEnd()) {
        piece.resize(0);
        report.composePieceOfBytes(piece, FormattedPieceBytes);
        if (!output.write(piece))
            return false;
    }
    return true;
}

int WriteOddsOf(const Catalogue& catalogue, ReportFormat format, ReportOutput& output)
{
    const QString what = QStringLiteral("odds");
    if (format == ReportFormat::Xlsx) {
        return FinishWorkbook(output, what, [&catalogue](const QString& path) {
            return WriteXlsxOdds(path, catalogue, ComputeOdds(catalogue));
        });
    }
    const bool written = WriteOdds(catalogue, ComputeOdds(catalogue), format,
                                   [&output](QByteArrayView part) { return output.write(part); });
    return Finish(output, what, written);
}

int WritePotionsOf(const Catalogue& catalogue, const ReportArguments& arguments,
                   ReportOutput& output)
{
    // A batch from the clock can be repeated only by someone who learns its seed.
    const quint32 seed = arguments.seed ? *arguments.seed : ClockSeed();
    if (!arguments.seed && IsTerminal(StandardStream::Error))
        (void)WriteStandardError("seed: " + QByteArray::number(seed) + '\n');
    RandomState random;
    SeedRandom(random, seed);

    const QString what = QStringLiteral("report");
    if (arguments.format == ReportFormat::Xlsx) {
        return FinishWorkbook(output, what, [&](const QString& path) {
            return WriteXlsxPotions(path, catalogue, random, arguments.count);
        });
    }
    bool written = false;
    if (arguments.format == ReportFormat::Text) {
        ReportComposer composer(catalogue, random, arguments.count);
        written = WriteReport(composer, output);
    } else {
        FormattedReport report(catalogue, random, arguments.count, arguments.format, seed);
        written = WriteFormatted(report, output);
    }
    return Finish(output, what, written);
}

int Run(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const ParsedArguments parsed = ParseReportArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        Complain(parsed.error);
        return BadArguments;
    }
    const ReportArguments& arguments = parsed.arguments;
    ReportOutput output;
    const QString what = arguments.help      ? QStringLiteral("help")
                         : arguments.version ? QStringLiteral("version")
                         : arguments.odds    ? QStringLiteral("odds")
                                             : QStringLiteral("report");
    if ((arguments.output.isEmpty() || arguments.help || arguments.version) &&
        StandardOutputClosed(what))
        return Failed;
    if (arguments.help)
        return WriteAndFinish(output, QStringLiteral("help"), ReportUsage().toUtf8());
    if (arguments.version)
        return WriteAndFinish(output, QStringLiteral("version"),
                              (ReportVersion() + u'\n').toUtf8());

    if (!arguments.output.isEmpty() && !output.writeTo(arguments.output)) {
        Complain(
            QStringLiteral("cannot write '%1': %2").arg(arguments.output, output.errorString()));
        return Failed;
    }
    if (arguments.format == ReportFormat::Xlsx && output.isTerminal()) {
        Complain(QStringLiteral("xlsx is a workbook, not text to show: name a file with --output, "
                                "or send standard output to a file or a pipe"));
        return BadArguments;
    }

    Catalogue catalogue;
    ListFolder folder(arguments.folder);
    const LoadReport load = folder.LoadCatalogue(catalogue);
    for (const LoadFinding& finding : load.findings)
        Complain(QStringLiteral("warning: %1: %2").arg(Where(arguments, finding), finding.problem));

    return arguments.odds ? WriteOddsOf(catalogue, arguments.format, output)
                          : WritePotionsOf(catalogue, arguments, output);
}

} // namespace

int RunReportProgram(int argc, char* argv[])
{
    return RunTellingOutOfMemory("vialwright-report", [&] { return Run(argc, argv); });
}

} // namespace vialwright
