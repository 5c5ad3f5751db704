#include "platform/StreamOutput.h"

#include <utility>

namespace vialwright {

// What both systems' streams share.

bool StreamOutput::fail(QString reason)
{
    m_error = std::move(reason);
    return false;
}

bool WriteStandardError(QByteArrayView utf8)
{
    StreamOutput error(StandardStream::Error);
    return error.write(utf8);
}

} // namespace vialwright
