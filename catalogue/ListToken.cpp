#include "catalogue/ListToken.h"

#include "catalogue/ListDecoding.h"
#include "catalogue/TokenReading_p.h"

namespace vialwright {

void ReadListToken(Text& destination, TextInStream& stream)
{
    ReadMarkedToken<ListSpaceMark>(destination, stream);
}

} // namespace vialwright
