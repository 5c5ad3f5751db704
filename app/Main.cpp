#include "Main.h"

#include "LoadWarning.h"
#include "ReportBox.h"
#include "StringGrid.h"
#include "UpDown.h"
#include "WindowPlacement.h"
#include "ui_Main.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTimer>

namespace vialwright {

namespace {

// "MS Sans Serif" at 8 points, or the nearest sans-serif face where the system lacks it.
QFont FormFont()
{
    QFont font;
    font.setFamilies(
        QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(FormOptions options, QWidget* parent) : QWidget(parent), m_folder(options.folder)
{
    if (options.dialogs) {
        m_dialogs = options.dialogs;
    } else {
        m_ownDialogs = MakeWidgetDialogs(this);
        m_dialogs = m_ownDialogs.get();
    }
    buildControls();
    setUpTypeGrid();
    setUpGenerationControls();
    // The catalogue starts as its member initialisers set it: empty lists, counts 0,
    // FirstActivation set, GenerateCount 10, Populating cleared.
    SeedRandom(m_random, options.seed ? *options.seed : ClockSeed());
}

TForm1::~TForm1()
{
    // The controls go first, while the catalogue and the boxes their handlers use still exist.
    delete Panel1;
    delete Panel2;
}

void TForm1::buildControls()
{
    Ui::TForm1 ui;
    ui.setupUi(this);
    Panel2 = ui.Panel2;
    TypeGrid = ui.TypeGrid;
    GenerateBtn = ui.GenerateBtn;
    Label1 = ui.Label1;
    NumGenerateEdit = ui.NumGenerateEdit;
    Label2 = ui.Label2;
    UpDown1 = ui.UpDown1;
    EditCheck = ui.EditCheck;
    Panel1 = ui.Panel1;
    RichEdit1 = ui.RichEdit1;

    // Every control but the report box, which has a font of its own, inherits this one.
    setFont(FormFont());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(DesktopCentre(screen->virtualGeometry(), size().grownBy(AssumedFrame)));
}

void TForm1::FormActivate()
{
    if (!m_catalogue.FirstActivation)
        return;
    m_catalogue.FirstActivation = false;
    TypeGrid->setCell(0, 0, QStringLiteral("Name"));
    TypeGrid->setCell(1, 0, QStringLiteral("Weight"));
    m_loadReport = m_folder.LoadCatalogue(m_catalogue);
    m_loaded = true;
    FillTypeGrid();
    if (!m_loadReport.clean()) {
        // Shown from the event loop, once the window is up, not from inside its activation.
        QTimer::singleShot(0, this, [this] { showLoadFindings(); });
    }
}

void TForm1::showLoadFindings()
{
    RunHandler(*m_dialogs,
               [this] { m_dialogs->showLoadWarning(LoadWarningText(m_loadReport.findings)); });
}

void TForm1::FormClose()
{
    saveTypes(true);
}

void TForm1::SaveForShutdown(bool interactionAllowed)
{
    if (m_shutdownSaved || m_closed)
        return;
    m_shutdownSaved = true;
    RunHandler(*m_dialogs, [this, interactionAllowed] { saveTypes(interactionAllowed); });
}

void TForm1::saveTypes(bool mayAsk)
{
    // A window closed before its first activation has read nothing, and writing its empty
    // list would wipe the saved types.
    if (!m_loaded)
        return;
    for (;;) {
        const SaveResult result = m_folder.SaveTypes(m_catalogue);
        if (result.ok || !mayAsk)
            return;
        if (m_dialogs->askSaveFailed(result.error) != Dialogs::SaveFailedChoice::Retry)
            return;
    }
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunHandler(*m_dialogs, [this] { FormActivate(); });
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // After a save for the session's end or a signal, the program is ending already.
    if (!m_shutdownSaved)
        RunHandler(*m_dialogs, [this] { FormClose(); });
    m_closed = true;
    event->accept();
}

} // namespace vialwright
