/*
 * Builds the lines a program writes to standard error and pairs them with exit statuses; the other
 * members that report something go through complain(), so its terminal filter covers them too.
 */
#include "cli/ProgramMessages.h"

#include "cli/TerminalFilter.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QByteArray>
#include <QDir>

namespace vialwright {

void ProgramMessages::complain(const QString& message) const
{
    // The filter lets a line feed through, so the line is filtered whole, its end included.
    const QByteArray line = QByteArray(m_program) + ": " + message.toUtf8() + '\n';
    (void)WriteStandardError(IsTerminal(StandardStream::Error) ? ShownOnTerminal(line) : line);
}

int ProgramMessages::failed(const QString& message) const
{
    complain(message);
    return ExitStatus::Failed;
}

int ProgramMessages::badArguments(const QString& message) const
{
    complain(message);
    return ExitStatus::BadArguments;
}

bool ProgramMessages::standardOutputClosed(const QString& what) const
{
    const Expected<void> usable = StandardOutputUsable();
    if (usable)
        return false;
    complain(QStringLiteral("cannot write the %1: %2").arg(what, usable.error()));
    return true;
}

QString ShownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString Where(const QString& path, int line, int column)
{
    QString where = ShownPath(path);
    if (line > 0)
        where += u':' + QString::number(line);
    if (column > 0)
        where += u':' + QString::number(column);
    return where;
}

} // namespace vialwright
