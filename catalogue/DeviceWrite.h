#pragma once

#include <QByteArrayView>
#include <QIODevice>

namespace vialwright {

// Writes all of the bytes, going on after a partial write, as files, pipes and full disks may
// take fewer bytes than offered. False at the first write that takes none; the device's
// errorString() then says why.
[[nodiscard]] inline bool WriteEveryByte(QIODevice& device, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += qsizetype(written);
    }
    return true;
}

} // namespace vialwright
