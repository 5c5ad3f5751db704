#include "report/OutputCheck.h"

#include "catalogue/ListFolder.h"
#include "platform/FileIdentity.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace vialwright {

namespace {

// More links in a row than this is a loop, which the system refuses to follow too.
constexpr int MaxLinks = 40;

// Where a write to the path would land: its links followed to the end (a link to nothing
// leads to the file it would create), in the real folder. None when the folder is not there.
[[nodiscard]] std::optional<QString> LandingPath(const QString& path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < MaxLinks; ++links) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            break;
        // Absolute, a relative link's target taken from the link's folder.
        at = info.symLinkTarget();
    }
    const QFileInfo landing(at);
    const QString folder = QFileInfo(landing.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return std::nullopt;
    return QDir(folder).filePath(landing.fileName());
}

[[nodiscard]] bool SameFile(const QString& output, const QString& candidate)
{
    const std::optional<FileIdentity> outputFile = IdentifyFile(output);
    if (outputFile && outputFile == IdentifyFile(candidate))
        return true;
    const std::optional<QString> outputLanding = LandingPath(output);
    const std::optional<QString> candidateLanding = LandingPath(candidate);
    return outputLanding && candidateLanding &&
           outputLanding->compare(*candidateLanding, FileNameCase()) == 0;
}

} // namespace

Expected<void> OutputNamesNoList(const QString& output, const QString& listFolder)
{
    const ListFolder folder(listFolder);
    for (int k = 0; k < ListCount; ++k) {
        const QString list = folder.filePath(k);
        for (const QString& candidate : {list, list + QStringLiteral(".bak")}) {
            if (SameFile(output, candidate))
                return Unexpected{QStringLiteral("--output '%1' is %2 of the list folder, which "
                                                 "the report would replace: name another file")
                                      .arg(output, QFileInfo(candidate).fileName())};
        }
    }
    return {};
}

} // namespace vialwright
