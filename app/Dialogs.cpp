#include "app/Dialogs.h"

#include "app/ApplicationTitle.h"
#include "app/SaveNotices.h"
#include "widgets/ProgressDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace vialwright {

namespace {

// Every box is modal for the whole program and carries the application title as caption.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    // exec() returns only once the box is dismissed, so the box can live on the stack.
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

class WidgetDialogs final : public Dialogs
{
public:
    explicit WidgetDialogs(QWidget* parent) : m_parent(parent) {}

    void showError(const QString& text) override { ShowBox(m_parent, QMessageBox::Critical, text); }

    void showLoadWarning(const QString& text) override
    {
        ShowBox(m_parent, QMessageBox::Warning, text);
    }

    SaveFailedChoice askSaveFailed(const QString& reason) override
    {
        // Starts without buttons; those added below are kept as pointers to compare with the one
        // clicked.
        QMessageBox box(QMessageBox::Warning, ApplicationTitle(),
                        QStringLiteral("The potion types could not be saved to \"Types.pot\"."),
                        QMessageBox::NoButton, m_parent);
        box.setInformativeText(reason);
        QPushButton* retry = box.addButton(QMessageBox::Retry);
        QPushButton* leave =
            box.addButton(QStringLiteral("Close without saving"), QMessageBox::DestructiveRole);
        box.setDefaultButton(retry);
        // Qt picks no escape button by itself from an accept and a destructive role, so without
        // this Escape would not close the box.
        box.setEscapeButton(leave);
        box.exec();
        // Anything but a press of Retry, also a box ended by the program's end, lets the close
        // go on.
        return box.clickedButton() == retry ? SaveFailedChoice::Retry
                                            : SaveFailedChoice::CloseWithoutSaving;
    }

    ChangedFileChoice askFileChanged(const QString& question) override
    {
        QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::NoButton,
                        m_parent);
        box.setInformativeText(ChangedFileDetails());
        QPushButton* keep =
            box.addButton(QString::fromLatin1(KeepFileButton), QMessageBox::RejectRole);
        QPushButton* replace =
            box.addButton(QString::fromLatin1(ReplaceFileButton), QMessageBox::AcceptRole);
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        box.exec();
        // Anything but a press of Replace, also a box ended by the program's end, keeps the
        // file: this window's types then go to a file of their own, and nothing is lost.
        return box.clickedButton() == replace ? ChangedFileChoice::Replace
                                              : ChangedFileChoice::KeepFile;
    }

    void showInformation(const QString& text) override
    {
        ShowBox(m_parent, QMessageBox::Information, text);
    }

    std::unique_ptr<Progress> startProgress(qint64 total) override
    {
        return MakeProgressDialog(m_parent, total, QStringLiteral("Generating potions..."));
    }

    std::optional<SaveFileAnswer> askSaveFile(const SaveFileQuestion& question) override
    {
        QFileDialog dialog(m_parent, question.caption, question.folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(question.filters);
        dialog.selectFile(question.fileName);
        // A name typed without an extension gets the chosen filter's.
        const auto suffixOf = [&question](const QString& filter) {
            return question.extensions.value(question.filters.indexOf(filter));
        };
        dialog.setDefaultSuffix(suffixOf(question.filters.value(0)));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& filter) {
                             dialog.setDefaultSuffix(suffixOf(filter));
                         });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return SaveFileAnswer{
            dialog.selectedFiles().constFirst(),
            std::max<qsizetype>(0, question.filters.indexOf(dialog.selectedNameFilter()))};
    }

private:
    // Not owned. Null for the program's own error display, whose boxes then have no parent.
    QWidget* m_parent;
};

} // namespace

std::unique_ptr<Dialogs> MakeWidgetDialogs(QWidget* parent)
{
    return std::make_unique<WidgetDialogs>(parent);
}

} // namespace vialwright
