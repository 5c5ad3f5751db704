#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/LoadWarning.h"
#include "app/SaveNotices.h"
#include "catalogue/Recovery.h"
#include "platform/StreamOutput.h"
#include "widgets/Accessibility.h"
#include "widgets/StringGrid.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

namespace vialwright {

namespace {

void TellOnStandardError(const QString& message)
{
    // Nobody is left to tell when even standard error fails.
    (void)WriteStandardError(message.toUtf8());
}

} // namespace

MainWindow::MainWindow(WindowOptions options, QWidget* parent)
    : MainWindow(std::move(options), ChooseWindowCodePage(), parent)
{
}

MainWindow::MainWindow(WindowOptions options, WindowCodePage codePage, QWidget* parent)
    : QWidget(parent), m_folder(options.folder, std::move(codePage.codePage)),
      m_codePageFinding(std::move(codePage.finding))
{
    if (options.dialogs) {
        m_dialogs = options.dialogs;
    } else {
        m_ownDialogs = MakeWidgetDialogs(this);
        m_dialogs = m_ownDialogs.get();
    }
    // Before the controls, so that a screen reader hears the window and its panels as such.
    InstallAccessibility();
    buildControls();
    setUpTypeGrid();
    setUpGenerationControls();
    setUpShortcuts();
    setUpSavePotions();
    // The catalogue starts as its member initialisers set it: empty lists, counts 0,
    // FirstActivation set, GenerateCount 10, Populating cleared.
    m_seed = options.seed ? *options.seed : ClockSeed();
    SeedRandom(m_random, m_seed);
    m_lastBatch = {m_catalogue, m_random, 0, m_seed};
}

MainWindow::~MainWindow()
{
    // The controls go first, while the catalogue and the boxes their handlers use still exist.
    delete m_reportPanel;
    delete m_controlPanel;
}

void MainWindow::activateFirstTime()
{
    if (!m_catalogue.FirstActivation)
        return;
    m_catalogue.FirstActivation = false;
    m_typeGrid->setCell(0, 0, QStringLiteral("Name"));
    m_typeGrid->setCell(1, 0, QStringLiteral("Weight"));
    m_loadReport = m_folder.LoadCatalogue(m_catalogue);
    if (m_codePageFinding)
        m_loadReport.findings.prepend(*m_codePageFinding);
    m_loaded = true;
    fillTypeGrid();
    if (!m_loadReport.clean()) {
        // Shown from the event loop, once the window is up, not from inside its activation.
        QTimer::singleShot(0, this, [this] { showLoadFindings(); });
    }
}

void MainWindow::showLoadFindings()
{
    RunHandler(*m_dialogs,
               [this] { m_dialogs->showLoadWarning(LoadWarningText(m_loadReport.findings)); });
}

void MainWindow::saveAtClose()
{
    saveTypes(true, true);
}

void MainWindow::saveForShutdown(bool interactionAllowed)
{
    if (m_closed)
        return;
    RunHandler(*m_dialogs, [this, interactionAllowed] { saveTypes(interactionAllowed, false); });
}

void MainWindow::saveTypes(bool mayAsk, bool atClose)
{
    // A window closed before its first activation has read nothing, and writing its empty
    // list would wipe the saved types.
    if (!m_loaded)
        return;
    // The session's commit saved these types already, and the end that follows it may neither
    // ask again nor leave a second recovery file. Types changed since (a logout that another
    // program cancelled) are saved anew.
    const QByteArray bytes = m_folder.typesFile(m_catalogue).bytes;
    if (m_endSaved == bytes) {
        // A save that failed then is tried once more, in silence: the disk may have been freed
        // since, and if not, the recovery file already holds these types.
        if (m_typesUnsaved) {
            const SaveResult result = m_folder.SaveTypes(m_catalogue);
            tellChangedCopy(result, false);
            m_typesUnsaved = !result;
        }
        return;
    }
    m_endSaved = bytes;
    // Only a close asks about a file another program changed: at a signal or the session's
    // end, that version is kept aside and replaced.
    const auto whenChanged = atClose && mayAsk ? ListFolder::WhenChanged::Refuse
                                               : ListFolder::WhenChanged::KeepItAndReplace;
    for (;;) {
        SaveResult result = m_folder.SaveTypes(m_catalogue, whenChanged);
        if (!result && result.error().fileLeft && result.error().reason.isEmpty()) {
            const QString types = QFileInfo(m_folder.filePath(TypeList)).absoluteFilePath();
            if (m_dialogs->askFileChanged(ChangedFileQuestion(types)) ==
                Dialogs::ChangedFileChoice::KeepFile) {
                keepTypesBesideFile();
                return;
            }
            result = m_folder.SaveTypes(m_catalogue);
        }
        tellChangedCopy(result, atClose);
        m_typesUnsaved = !result;
        if (result)
            return;
        if (!mayAsk) {
            keepUnsavedTypes(result.error().reason, false);
            return;
        }
        if (m_dialogs->askSaveFailed(result.error().reason) != Dialogs::SaveFailedChoice::Retry) {
            keepUnsavedTypes(result.error().reason, true);
            return;
        }
    }
}

void MainWindow::keepTypesBesideFile()
{
    // As after "Close without saving": the types are not in "Types.pot".
    m_typesUnsaved = true;
    const RecoveryCopy kept =
        WriteRecoveryFile(*m_endSaved, RecoveryFolder(), QDateTime::currentDateTime());
    TellOnStandardError(KeptFileMessage(kept));
    m_dialogs->showInformation(KeptFileBoxText(kept));
}

void MainWindow::keepUnsavedTypes(const QString& saveError, bool inABox)
{
    const RecoveryCopy kept =
        WriteRecoveryFile(*m_endSaved, RecoveryFolder(), QDateTime::currentDateTime());
    // Standard error hears of it even when a box shows it too: a signal can end the program
    // while that box is still open, and the path must be findable afterwards.
    TellOnStandardError(UnsavedTypesMessage(saveError, kept));
    if (inABox)
        m_dialogs->showInformation(UnsavedTypesBoxText(kept));
}

void MainWindow::tellChangedCopy(const SaveResult& result, bool inABox)
{
    // Told once: the save after it writes UTF-8 anyway.
    if (result && !result->savedAsUtf8.isEmpty()) {
        if (inABox)
            m_dialogs->showInformation(result->savedAsUtf8 + QLatin1Char('.'));
        else
            TellOnStandardError(QStringLiteral("vialwright: ") + result->savedAsUtf8 +
                                QStringLiteral(".\n"));
    }
    // A save tried again after a failure keeps no second copy and names the same one.
    if (!result || result->changedCopy.isEmpty() || result->changedCopy == m_changedCopyTold)
        return;
    m_changedCopyTold = result->changedCopy;
    // On standard error in every case, for the same reason as the unsaved types.
    TellOnStandardError(ChangedTypesMessage(result->changedCopy));
    if (inABox)
        m_dialogs->showInformation(ChangedTypesBoxText(result->changedCopy));
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunHandler(*m_dialogs, [this] { activateFirstTime(); });
    return handled;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close while a generation runs (the session ends inside the progress box's event
    // processing) ends the program: the run stops as Cancel would stop it.
    cancelGeneration();
    RunHandler(*m_dialogs, [this] { saveAtClose(); });
    m_closed = true;
    event->accept();
}

} // namespace vialwright
