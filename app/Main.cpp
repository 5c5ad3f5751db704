#include "Main.h"

#include "ReportBox.h"
#include "StringGrid.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vialwright {

TForm1* Form1 = nullptr;

TForm1::TForm1(FormOptions options, QWidget* parent)
    : QWidget(parent), m_folder(options.folder)
{
    if (options.dialogs) {
        m_dialogs = options.dialogs;
    } else {
        m_ownDialogs = MakeWidgetDialogs(this);
        m_dialogs = m_ownDialogs.get();
    }
    buildControls();
    wireEvents();
    SeedRandom(m_random, options.seed ? *options.seed : ClockSeed());
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    Panel2 = new QFrame(this);
    Panel1 = new QFrame(this);
    layout->addWidget(Panel2);
    layout->addWidget(Panel1);
    GenerateBtn = new QPushButton(QStringLiteral("Generate"), Panel2);
    Label2 = new QLabel(QStringLiteral("Number to generate:"), Panel2);
    NumGenerateEdit = new QLineEdit(QStringLiteral("10"), Panel2);
    UpDown1 = new UpDown(Panel2);
    Label1 = new QLabel(QStringLiteral("Potion Types avaliable"), Panel2);
    TypeGrid = new StringGrid(Panel2);
    EditCheck = new QCheckBox(QStringLiteral("Edit Potion List"), Panel2);
    RichEdit1 = new ReportBox(Panel1);
}

void TForm1::wireEvents()
{
    connect(GenerateBtn, &QPushButton::clicked, this,
            [this] { RunHandler(*m_dialogs, [this] { GenerateBtnClick(); }); });
}

void TForm1::FormActivate()
{
    if (!m_catalogue.FirstActivation)
        return;
    m_catalogue.FirstActivation = false;
    m_loadReport = m_folder.LoadCatalogue(m_catalogue);
}

bool TForm1::FormClose()
{
    (void)m_folder.SaveTypes(m_catalogue);
    return true;
}

void TForm1::SaveForShutdown()
{
    if (m_shutdownSaved)
        return;
    m_shutdownSaved = true;
    (void)m_folder.SaveTypes(m_catalogue);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

} // namespace vialwright
