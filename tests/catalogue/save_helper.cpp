// Saves the types of a folder for the kill and file-size tests, in a process of its own.
//   save_helper loop FOLDER   saves two catalogues in turn until killed; says "saving" once
//   save_helper limit FOLDER  saves with a file size limit too small for the file; exits 0
//                             when the save reports the failure with a reason
#include "ListFolder.h"
#include "SaveHelperCatalogues.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

using namespace vialwright;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ListFolder folder(QString::fromLocal8Bit(argv[2]));
    const Catalogue first = testing::SaveHelperCatalogue(false);
    const Catalogue second = testing::SaveHelperCatalogue(true);

    if (std::strcmp(argv[1], "loop") == 0) {
        bool told = false;
        for (;;) {
            if (!folder.SaveTypes(second).ok || !folder.SaveTypes(first).ok)
                return 3;
            if (!told) {
                std::puts("saving");
                std::fflush(stdout);
                told = true;
            }
        }
    }

    if (std::strcmp(argv[1], "limit") == 0) {
        // A full disk, as far as this process can tell: writes past 64 bytes fail.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        const SaveResult saved = folder.SaveTypes(second);
        std::printf("%s\n", qPrintable(saved.error));
        return !saved.ok && !saved.error.isEmpty() ? 0 : 1;
    }
    return 2;
}
