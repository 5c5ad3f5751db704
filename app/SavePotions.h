#pragma once

#include "app/BatchFile.h"
#include "app/Dialogs.h"

#include <QString>

namespace vialwright {

// The caption of the save dialog, and the one it has once the report was typed into.
inline constexpr char16_t SavePotionsCaption[] = u"Save Potions As";
inline constexpr char16_t SaveTypedPotionsCaption[] =
    u"Save Potions As (the changes typed into the report are saved only as Text)";

// The report as the box holds it: its text a piece at a time, in UTF-8, each line break a line
// feed, and whether it was typed into since the last press of Generate.
struct ReportAsItStands
{
    ChunkSource text;
    bool typedSince = false;
};

// Asks where to save the potions of the last Generate, starting in the lists folder, and saves
// them there in the format the file's extension names (else the dialog's chosen filter's):
// Text is the report as it stands, typed changes included, the others the batch. A failure is
// told with its reason, and the file is left as it was.
void SavePotionsAs(Dialogs& dialogs, const QString& listsFolder, const GeneratedBatch& batch,
                   const ReportAsItStands& report);

} // namespace vialwright
