// Loads or saves the lists of a folder in a process of its own, for the tests that need to
// kill it, limit it, take its rights away or change its view of the file system.
//   save_helper loop FOLDER    saves two catalogues in turn until killed; says "saving" once
//   save_helper limit FOLDER   saves with a file size limit too small for the file; exits 0
//                              when the save reports the failure with a reason
//   save_helper busy FOLDER    saves while Types.pot is a mount point, so that the final
//                              rename fails; exits 0 when the save reports the failure with a
//                              reason, 77 when no mount namespace can be made
//   save_helper readonly FOLDER saves while FOLDER is mounted read-only; prints the reason
//                              and exits 0 when the save failed, 77 when no mount namespace
//                              can be made
//   save_helper nobody FOLDER  loads as the user nobody when started as root; prints each
//                              finding as "FILE: PROBLEM" and then "built-in: FILES"
#include "catalogue/ListFolder.h"
#include "SaveHelperCatalogues.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vialwright;

namespace {

[[nodiscard]] bool WriteProcFile(const char* path, const QByteArray& text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A mount namespace of its own with private mounts: directly as root, else inside a user
// namespace in which this user is root.
[[nodiscard]] bool EnterMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::geteuid());
        const QByteArray gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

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
            if (!folder.SaveTypes(second) || !folder.SaveTypes(first))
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
        std::printf("%s\n", qPrintable(saved.error().reason));
        return !saved && !saved.error().reason.isEmpty() ? 0 : 1;
    }

    if (std::strcmp(argv[1], "busy") == 0) {
        // rename() refuses to replace a mount point (EBUSY), and only the rename: every byte
        // of the new file is written before it fails.
        const auto cannot = [](const char* what) {
            std::printf("cannot %s: %s\n", what, std::strerror(errno));
            return 77;
        };
        if (::unshare(CLONE_NEWNS) != 0)
            return cannot("make a mount namespace");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return cannot("make the mounts private");
        const QByteArray types = QFile::encodeName(folder.filePath(TypeList));
        if (::mount(types.constData(), types.constData(), nullptr, MS_BIND, nullptr) != 0)
            return cannot("bind Types.pot onto itself");
        const SaveResult saved = folder.SaveTypes(second);
        std::printf("%s\n", qPrintable(saved.error().reason));
        return !saved && !saved.error().reason.isEmpty() ? 0 : 1;
    }

    if (std::strcmp(argv[1], "readonly") == 0) {
        const auto cannot = [](const char* what) {
            std::printf("cannot %s: %s\n", what, std::strerror(errno));
            return 77;
        };
        if (!EnterMountNamespace())
            return cannot("make a mount namespace");
        const QByteArray path = QFile::encodeName(folder.path());
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            return cannot("mount the folder read-only");
        const SaveResult saved = folder.SaveTypes(second);
        std::printf("%s\n", qPrintable(saved.error().reason));
        return saved ? 1 : 0;
    }

    if (std::strcmp(argv[1], "nobody") == 0) {
        // Root may search any folder, so the test of a folder that cannot be searched gives
        // its rights away first.
        if (::geteuid() == 0) {
            constexpr uid_t Nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                return 2;
        }
        Catalogue catalogue;
        const LoadReport report = folder.LoadCatalogue(catalogue);
        for (const LoadFinding& finding : report.findings)
            std::printf("%s: %s\n", qPrintable(finding.file), qPrintable(finding.problem));
        std::printf("built-in: %s\n", qPrintable(report.builtInUsed.join(QLatin1Char(' '))));
        return 0;
    }
    return 2;
}
