#include "catalogue/TypesWriting.h"

#include "catalogue/TypesEncoding.h"

#include <span>

namespace vialwright {

QByteArray TypesFileBytes(const Catalogue& catalogue, const CodePage& codePage)
{
    const auto count = std::size_t(qBound(0, catalogue.Counts[TypeList], ListCapacity));
    return EncodeTypesFile(std::span(catalogue.Lists[TypeList]).first(count),
                           std::span(catalogue.Weights).first(count), ListEncoding::CodePage,
                           codePage)
        .bytes;
}

} // namespace vialwright
