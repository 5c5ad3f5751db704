#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

namespace csvrows {

// The rows of a CSV past its header, as Python's csv module reads them: a reading that is not
// ours, for comparing what two writers made.
inline QJsonArray CsvRows(const QString& python, const QByteArray& csv)
{
    QProcess reader;
    reader.start(python, {"-c", "import csv, io, json, sys\n"
                                "rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, "
                                "encoding='utf-8', newline='')))\n"
                                "json.dump(rows[1:], sys.stdout)"});
    reader.write(csv);
    reader.closeWriteChannel();
    reader.waitForFinished(60000);
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

} // namespace csvrows
