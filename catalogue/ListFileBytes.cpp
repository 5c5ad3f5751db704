#include "catalogue/ListFileBytes.h"

#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesWriting.h"

namespace vialwright {

QByteArray ListFileBytes(const Catalogue& catalogue, int list)
{
    if (list == TypeList)
        return TypesFileBytes(catalogue);
    TextOutStream out;
    const qint32 count = qBound(0, catalogue.Counts[list], ListCapacity);
    for (qint32 i = 0; i < count; ++i)
        WriteToken(catalogue.Lists[list][i], out, true);
    return out.bytes();
}

} // namespace vialwright
