/*
 * Encodes the type list with the shared list encoder and returns only the bytes.
 */
#include "catalogue/TypesWriting.h"

#include "catalogue/ListFileBytes.h"

namespace vialwright {

QByteArray TypesFileBytes(const Catalogue& catalogue, const CodePage& codePage)
{
    return EncodeListFile(catalogue, TypeList, codePage).bytes;
}

} // namespace vialwright
