/*
 * Reads a regular file into memory within a byte limit; nothing at the path counts as success with
 * a flag, while other failures come back as a reason. The size checked first sets the starting
 * buffer, and the loop then reads on to the real end.
 */
#include "catalogue/WholeFile.h"

#include "catalogue/Catalogue.h"
#include "platform/RegularFile.h"

namespace vialwright {

Expected<WholeFile> ReadWholeFile(const QString& path)
{
    WholeFile whole;
    RegularFile file(path);
    const FileCheck& check = file.check();
    if (check.isMissing()) {
        whole.missing = true;
        return whole;
    }
    if (!check.isRegular())
        return Unexpected{check.description()};
    const auto tooLarge = [] {
        return Unexpected{QStringLiteral("is larger than %1 MiB, far more than a list needs")
                              .arg(ListFileByteLimit / (1024 * 1024))};
    };
    if (check.size > ListFileByteLimit)
        return tooLarge();
    // The size may change while the file is read: it is read to its end, within the limit.
    whole.bytes.resize(qsizetype(check.size) + 1);
    // The spare byte lets an unchanged 10-byte file meet its end in an 11-byte buffer, without
    // growing it.
    qsizetype done = 0;
    for (;;) {
        if (done == whole.bytes.size()) {
            if (done > ListFileByteLimit)
                return tooLarge();
            // Growth stops one byte past the limit: filling that byte proves the file too large.
            whole.bytes.resize(qMin(done * 2, qsizetype(ListFileByteLimit) + 1));
        }
        const qint64 got = file.read(whole.bytes.data() + done, whole.bytes.size() - done);
        if (got < 0)
            return Unexpected{QStringLiteral("cannot be read (%1)").arg(file.errorString())};
        if (got == 0)
            break;
        done += qsizetype(got);
    }
    whole.bytes.truncate(done);
    return whole;
}

} // namespace vialwright
