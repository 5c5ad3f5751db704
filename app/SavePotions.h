#pragma once

#include "app/BatchFile.h"
#include "app/Dialogs.h"

#include <QString>

class QTextDocument;

namespace vialwright {

// The caption of the save dialog, and the one it has once the report was typed into.
inline constexpr char16_t SavePotionsCaption[] = u"Save Potions As";
inline constexpr char16_t SaveTypedPotionsCaption[] =
    u"Save Potions As (the changes typed into the report are saved only as Text)";

// Asks where to save the potions of the last Generate, starting in the lists folder, and saves
// them there in the format the file's extension names (else the dialog's chosen filter's).
// report is the box's text: Text saves it as it stands, typed changes included; the document's
// modified flag says whether it was typed into since the press. A failure is told with its
// reason, and the file is left as it was.
void SavePotionsAs(Dialogs& dialogs, const QString& listsFolder, const GeneratedBatch& batch,
                   const QTextDocument& report);

// The box's text a piece at a time, in UTF-8, each line break a line feed.
[[nodiscard]] ChunkSource ReportTextSource(const QTextDocument& report);

} // namespace vialwright
