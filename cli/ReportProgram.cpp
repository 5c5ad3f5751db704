#include "cli/ReportProgram.h"
#include "cli/Arguments.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "generation/OddsFormats.h"
#include "cli/Output.h"
#include "generation/PotionFormats.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "cli/Utf8Output.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>

#include <unistd.h>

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
    (void)WriteAll(stderr, ::isatty(STDERR_FILENO) == 1 ? ShownOnTerminal(line) : line);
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
        if (composer.composeLines(lines, composer.total(), ChunkBytes) > 0) {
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

[[nodiscard]] bool WriteFormatted(FormattedReport& report, ReportOutput& output)
{
    QByteArray piece;
    while (!report.atEnd()) {
        piece.resize(0);
        report.composePiece(piece, FormattedPieceBytes);
        if (!output.write(piece))
            return false;
    }
    return true;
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

    Catalogue catalogue;
    ListFolder folder(arguments.folder);
    const LoadReport load = folder.LoadCatalogue(catalogue);
    for (const LoadFinding& finding : load.findings)
        Complain(QStringLiteral("warning: %1: %2").arg(Where(arguments, finding), finding.problem));

    if (arguments.odds) {
        const bool written =
            WriteOdds(catalogue, ComputeOdds(catalogue), arguments.format,
                      [&output](QByteArrayView part) { return output.write(part); });
        return Finish(output, QStringLiteral("odds"), written);
    }

    // A batch from the clock can be repeated only by someone who learns its seed.
    const quint32 seed = arguments.seed ? *arguments.seed : ClockSeed();
    if (!arguments.seed && ::isatty(STDERR_FILENO) == 1)
        (void)WriteAll(stderr, "seed: " + QByteArray::number(seed) + '\n');
    RandomState random;
    SeedRandom(random, seed);

    bool written = false;
    if (arguments.format == ReportFormat::Text) {
        ReportComposer composer(catalogue, random, arguments.count);
        written = WriteReport(composer, output);
    } else {
        FormattedReport report(catalogue, random, arguments.count, arguments.format, seed);
        written = WriteFormatted(report, output);
    }
    return Finish(output, QStringLiteral("report"), written);
}

} // namespace

int RunReportProgram(int argc, char* argv[])
{
    // Memory is bounded by design; should it run out all the same, the user gets a reason and
    // a failed exit rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vialwright-report: out of memory\n", stderr);
        return Failed;
    }
}

} // namespace vialwright
