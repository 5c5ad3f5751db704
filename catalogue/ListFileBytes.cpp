/*
 * Encodes one catalogue list, taking the types encoder with weights for the type list and the
 * attribute encoder otherwise.
 */
#include "catalogue/ListFileBytes.h"

#include "catalogue/TypesEncoding.h"

#include <span>

namespace vialwright {

EncodedTypesFile EncodeListFile(const Catalogue& catalogue, int list, const CodePage& codePage)
{
    // The bound keeps first() inside the array: a count of -1 gives an empty span.
    const auto count = std::size_t(qBound(0, catalogue.Counts[list], ListCapacity));
    if (list == TypeList)
        return EncodeTypesFile(std::span(catalogue.Lists[TypeList]).first(count),
                               std::span(catalogue.Weights).first(count), ListEncoding::CodePage,
                               codePage);
    return EncodeAttributeFile(std::span(catalogue.Lists[list]).first(count),
                               ListEncoding::CodePage, codePage);
}

} // namespace vialwright
