// Runs one step of an import in a process of its own, for the journal tests to kill it:
//   import_helper FOLDER SEED import STOP   imports the seed's plan; the STOPth look at a stop
//                                           request (0: none) finds one
//   import_helper FOLDER SEED finish        finishes what an earlier run left
// Exit: 0 done, 3 stopped, 1 failed; a kill (VIALWRIGHT_TEST_REPLACEMENT) gives 137.
#include "ImportPlan.h"

#include "catalogue/ImportJournal.h"
#include "catalogue/ListFolder.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vialwright;

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    if (argc < 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const importplan::Plan plan = importplan::MakePlan(quint32(QByteArray(argv[2]).toUInt()));
    if (qstrcmp(argv[3], "finish") == 0) {
        const UnfinishedImport found = FinishUnfinishedImport(folder, ListFileNameList());
        std::fputs(qPrintable(found.message + u'\n'), stdout);
        return 0;
    }
    const int stopAt = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
    QList<PlannedFile> files;
    for (const PlannedFile& file : plan.files)
        files.append({QDir(folder).filePath(file.path), file.bytes});
    int looks = 0;
    const auto saved = SaveAllOrNone(files, true, true, [&] { return ++looks == stopAt; });
    if (saved)
        return 0;
    return saved.error().stopped ? 3 : 1;
}
