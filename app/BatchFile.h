#pragma once

#include "catalogue/AtomicSave.h"
#include "catalogue/Catalogue.h"
#include "generation/Random.h"
#include "workbook/BatchFormats.h"

#include <QString>

namespace vialwright {

// What a press of Generate made, so that it can be written again in any format: the catalogue
// as the press found it, the random source before its first draw, the potions the report got,
// and the window's seed, which a JSON document names.
struct GeneratedBatch
{
    Catalogue catalogue;
    RandomState start;
    qint32 count = 0;
    quint32 seed = 0;
};

// Writes a batch to the file at path so that the file is either its old self or all of the
// batch. Text is reportText, the report as the box holds it; every other format is the batch
// drawn again through the command line's own writers, so the same bytes as vialwright-report's
// for the same catalogue, random state and count.
[[nodiscard]] Expected<void> WriteBatchFile(const QString& path, const BatchFormat& format,
                                            const GeneratedBatch& batch,
                                            const ChunkSource& reportText);

} // namespace vialwright
