#pragma once

#include "app/Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// Stands in for the message boxes: records what the window tells, answers what it asks, and
// gives a progress that can be told to cancel after a number of checks.
class FakeDialogs final : public vialwright::Dialogs
{
public:
    QStringList errors;
    QStringList loadWarnings;
    QStringList saveFailedReasons;
    QStringList informations;
    QStringList changedFileQuestions;
    // Answers to the changed-file question, in order; once they run out, Replace.
    QList<ChangedFileChoice> changedFileAnswers;
    // Answers to the save-failure box, in order; once they run out, Close without saving.
    QList<SaveFailedChoice> saveFailedAnswers;
    // Runs when the save-failure box would show, before it is answered.
    std::function<void()> onSaveFailed;
    QList<qint64> progressTotals;
    QList<qint64> progressValues;
    int cancelChecks = 0;
    int cancelAfterChecks = -1; // never
    // Runs at every look at Cancel, where the real box handles events.
    std::function<void()> onCancelCheck;
    // The save dialogs asked, and the answers, in order; once they run out, Cancel.
    QList<SaveFileQuestion> saveFileQuestions;
    QList<SaveFileAnswer> saveFileAnswers;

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
    ChangedFileChoice askFileChanged(const QString& question) override
    {
        changedFileQuestions << question;
        return changedFileAnswers.isEmpty() ? ChangedFileChoice::Replace
                                            : changedFileAnswers.takeFirst();
    }
    void showInformation(const QString& text) override { informations << text; }
    std::unique_ptr<vialwright::Progress> startProgress(qint64 total) override
    {
        progressTotals << total;
        return std::make_unique<FakeProgress>(*this);
    }

    std::optional<SaveFileAnswer> askSaveFile(const SaveFileQuestion& question) override
    {
        saveFileQuestions << question;
        if (saveFileAnswers.isEmpty())
            return std::nullopt;
        return saveFileAnswers.takeFirst();
    }

private:
    class FakeProgress final : public vialwright::Progress
    {
    public:
        explicit FakeProgress(FakeDialogs& owner) : m_owner(owner) {}
        void setValue(qint64 done) override { m_owner.progressValues << done; }
        bool cancelled() override
        {
            ++m_owner.cancelChecks;
            if (m_owner.onCancelCheck)
                m_owner.onCancelCheck();
            return m_owner.cancelAfterChecks >= 0 &&
                   m_owner.cancelChecks >= m_owner.cancelAfterChecks;
        }

    private:
        FakeDialogs& m_owner;
    };
};
