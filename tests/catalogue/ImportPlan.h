#pragma once

#include "catalogue/SaveAllOrNone.h"

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

// A random import for the journal tests, the same for the test and its helper process from the
// same seed: the folder's files before, and the files the import writes.
namespace importplan {

using vialwright::PlannedFile;

using FolderState = QMap<QString, QByteArray>;

struct Plan
{
    FolderState before;
    QList<PlannedFile> files; // paths relative to the folder
    int replacements = 0;     // files and backups the import replaces
};

inline QByteArray RandomBytes(QRandomGenerator& random, const QByteArray& tag)
{
    QByteArray bytes = tag;
    const int size = random.bounded(0, 4000);
    for (int i = 0; i < size; ++i)
        bytes += char(random.bounded(256));
    return bytes;
}

inline Plan MakePlan(quint32 seed)
{
    const QStringList names = {"Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot",
                               "Types.pot"};
    QRandomGenerator random(seed);
    Plan plan;
    for (const QString& name : names) {
        if (random.bounded(10) < 7)
            plan.before.insert(name, RandomBytes(random, "old " + name.toLatin1()));
        if (random.bounded(2) == 0)
            plan.before.insert(name + ".bak", RandomBytes(random, "older " + name.toLatin1()));
    }
    for (const QString& name : names) {
        if (random.bounded(10) < 6 || (name == names.last() && plan.files.isEmpty())) {
            plan.files.append({name, RandomBytes(random, "new " + name.toLatin1())});
            plan.replacements += plan.before.contains(name) ? 2 : 1;
        }
    }
    return plan;
}

// The folder after the import: the new files, and a backup of each file they replaced.
inline FolderState After(const Plan& plan)
{
    FolderState after = plan.before;
    for (const PlannedFile& file : plan.files) {
        if (plan.before.contains(file.path))
            after.insert(file.path + ".bak", plan.before.value(file.path));
        after.insert(file.path, file.bytes);
    }
    return after;
}

} // namespace importplan
