#pragma once

#include "catalogue/ListEncoding.h"
#include "catalogue/Text.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace vialwright {

struct EncodedTypesFile
{
    QByteArray bytes;
    // The encoding the bytes are in: the one asked for, or UTF-8 when the code page asked for
    // cannot hold a name.
    ListEncoding encoding = ListEncoding::CodePage;
    // The type whose name the code page could not hold, the first one; -1 when there was none.
    qsizetype firstUnheld = -1;
};

// "Types.pot" as the save writes it, in an encoding: the header line, then a line of a name
// and its weight per type, every line ended by CR LF. The names are UTF-8; spaces in them are
// written as middle dots and line feeds as vertical bars, as in every list file. In the code
// page the bytes are those of an 8-bit file; when a name holds a character the code page has
// no byte for (or one whose byte stands for a space in a list), the whole file is written as
// UTF-8 instead, without a byte-order mark, which its first such character already tells.
[[nodiscard]] EncodedTypesFile EncodeTypesFile(std::span<const Text> names,
                                               std::span<const qint32> weights,
                                               ListEncoding encoding, const CodePage& codePage);

// An attribute list file as the program writes one: an entry a line, each ended by a middle
// dot and CR LF, in an encoding as EncodeTypesFile has it.
[[nodiscard]] EncodedTypesFile EncodeAttributeFile(std::span<const Text> entries,
                                                   ListEncoding encoding, const CodePage& codePage);

// What the save says when it wrote UTF-8 in place of the code page: once, naming the name.
[[nodiscard]] QString SavedAsUtf8Notice(const QString& file, const Text& name,
                                        const CodePage& codePage);

} // namespace vialwright
