#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// Stands in for the message boxes: records what the window tells and answers what it asks.
class FakeDialogs final : public vialwright::Dialogs
{
public:
    QStringList errors;
    QStringList loadWarnings;
    QStringList saveFailedReasons;
    QStringList informations;
    // Answers to the save-failure box, in order; once they run out, Close without saving.
    QList<SaveFailedChoice> saveFailedAnswers;
    // Runs when the save-failure box would show, before it is answered.
    std::function<void()> onSaveFailed;

    void showError(const QString& text) override { errors << text; }
    void showLoadWarning(const QString& text) override { loadWarnings << text; }
    SaveFailedChoice askSaveFailed(const QString& reason) override
    {
        saveFailedReasons << reason;
        if (onSaveFailed)
            onSaveFailed();
        return saveFailedAnswers.isEmpty() ? SaveFailedChoice::CloseWithoutSaving
                                           : saveFailedAnswers.takeFirst();
    }
    void showInformation(const QString& text) override { informations << text; }
    std::unique_ptr<vialwright::Progress> startProgress(qint64) override
    {
        return std::make_unique<SilentProgress>();
    }

private:
    class SilentProgress final : public vialwright::Progress
    {
    public:
        void setValue(qint64) override {}
        bool cancelled() override { return false; }
    };
};
