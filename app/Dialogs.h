#pragma once

#include "widgets/Progress.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace vialwright {

// Everything the window asks of the user or tells them in a box. The real boxes block, so tests
// put a recording stand-in in their place.
class Dialogs
{
public:
    enum class SaveFailedChoice
    {
        Retry,
        CloseWithoutSaving
    };
    // At a close, when another program changed "Types.pot" and the window's types changed too.
    enum class ChangedFileChoice
    {
        KeepFile,
        Replace
    };

    // A file dialog for saving: its caption, the folder it opens in and the name it offers,
    // and its filters ("CSV (*.csv)"), each with the extension a name typed without one gets.
    struct SaveFileQuestion
    {
        QString caption;
        QString folder;
        QString fileName;
        QStringList filters;
        QStringList extensions;
    };
    struct SaveFileAnswer
    {
        QString path;
        qsizetype filter = 0; // the one chosen last, in SaveFileQuestion::filters
    };

    virtual ~Dialogs() = default;
    // The error display: message already formatted by ErrorBoxText.
    virtual void showError(const QString& text) = 0;
    // The findings of the first load, in one box.
    virtual void showLoadWarning(const QString& text) = 0;
    virtual SaveFailedChoice askSaveFailed(const QString& reason) = 0;
    // question: ChangedFileQuestion() of SaveNotices.h.
    virtual ChangedFileChoice askFileChanged(const QString& question) = 0;
    // A one-off notice, such as a full potion list.
    virtual void showInformation(const QString& text) = 0;
    [[nodiscard]] virtual std::unique_ptr<Progress> startProgress(qint64 total) = 0;
    // The platform's own save dialog, which asks before a file is replaced; none when the
    // user cancelled it.
    [[nodiscard]] virtual std::optional<SaveFileAnswer>
    askSaveFile(const SaveFileQuestion& question) = 0;
};

// The real boxes, parented to the window that asks.
[[nodiscard]] std::unique_ptr<Dialogs> MakeWidgetDialogs(QWidget* parent);

} // namespace vialwright
