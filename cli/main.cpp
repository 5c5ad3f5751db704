/*
 * Writes a batch of potions to standard output as UTF-8 text. The arguments choose the list
 * folder, the seed and the count; the catalogue is loaded, and the composer's lines are then
 * converted and written chunk by chunk. Problems go to standard error, so they never mix with the
 * report. Findings from loading are only warnings, and the report is still written.
 */
#include "Arguments.h"
#include "Catalogue.h"
#include "ListFolder.h"
#include "Random.h"
#include "Report.h"
#include "Utf8Output.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace vialwright;

namespace {

constexpr int BadArguments = 2;
constexpr int WriteFailed = 1;
// Lines per write: a few megabytes, so a million potions take a few hundred writes.
constexpr qint64 LinesPerChunk = 65536;

void Complain(const QString& message)
{
    // The result is dropped, as there is nowhere left to report a failure to.
    const QByteArray line = "vialwright-report: " + message.toUtf8() + '\n';
    (void)WriteAll(stderr, line);
}

QString Where(const ReportArguments& arguments, const LoadFinding& finding)
{
    QString file =
        arguments.folder.isEmpty() ? finding.file : QDir(arguments.folder).filePath(finding.file);
    if (finding.line > 0)
        file += u':' + QString::number(finding.line);
    return file;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const ParsedArguments parsed = ParseReportArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        Complain(parsed.error);
        return BadArguments;
    }
    const ReportArguments& arguments = parsed.arguments;
    if (arguments.help) {
        // Output may wait in the buffer, so only the flush shows whether the help was really
        // written.
        return WriteAll(stdout, ReportUsage().toUtf8()) && std::fflush(stdout) == 0 ? 0
                                                                                    : WriteFailed;
    }

    Catalogue catalogue;
    ListFolder folder(arguments.folder);
    const LoadReport load = folder.LoadCatalogue(catalogue);
    for (const LoadFinding& finding : load.findings)
        Complain(QStringLiteral("warning: %1: %2").arg(Where(arguments, finding), finding.problem));

    RandomState random;
    // A seed that was given is used even when it is 0; the clock serves only when there is none.
    SeedRandom(random, arguments.seed ? *arguments.seed : ClockSeed());

    ReportComposer composer(catalogue, random, arguments.count);
    const AnsiToUtf8 toUtf8;
    QByteArray lines;
    QByteArray output;
    while (!composer.atEnd()) {
        // resize(0) keeps the memory for the next chunk, which clear() would release.
        lines.resize(0);
        output.resize(0);
        composer.composeLines(lines, LinesPerChunk);
        toUtf8.append(output, lines);
        if (!WriteAll(stdout, output))
            break;
    }
    // ferror still tells of an earlier failed write when the flush itself succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(QStringLiteral("cannot write the report: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return WriteFailed;
    }
    return 0;
}
