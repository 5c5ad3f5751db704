#include "catalogue/TypesWriting.h"

#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"

namespace vialwright {

QByteArray TypesFileBytes(const Catalogue& catalogue)
{
    TextOutStream out;
    WriteToken(QByteArrayLiteral("Name"), out, false);
    WriteToken(QByteArrayLiteral("Weight"), out, true);
    const int count = qBound(0, catalogue.Counts[TypeList], ListCapacity);
    for (int i = 0; i < count; ++i) {
        WriteToken(catalogue.Lists[TypeList][i], out, false);
        out.writeInteger(catalogue.Weights[i]);
        out.put('\n');
    }
    return out.bytes();
}

} // namespace vialwright
