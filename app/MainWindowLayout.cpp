#include "app/MainWindow.h"

#include "app/WindowPlacement.h"
#include "widgets/Announcer.h"
#include "widgets/CheckBox.h"
#include "widgets/PushButton.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"
#include "widgets/UpDown.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace vialwright {

namespace {

// "MS Sans Serif" at 8 points, or the nearest sans-serif face where the system lacks it.
QFont WindowFont()
{
    QFont font;
    font.setFamilies(
        QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

constexpr int Unbounded = QWIDGETSIZE_MAX;

// Windows' UI Automation names a control by the object names of it and its parents (its
// automation id, which scripts and screen readers there use to find it), so each control keeps
// the object name it has always had.
template <typename Control>
Control* Make(QWidget* parent, const char* objectName)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(objectName));
    return control;
}

void SetSizes(QWidget* control, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
              QSize minimum, QSize maximum)
{
    control->setSizePolicy(horizontal, vertical);
    control->setMinimumSize(minimum);
    control->setMaximumSize(maximum);
}

// A fixed size: width and height as the window was laid out.
void SetFixed(QWidget* control, int width, int height)
{
    SetSizes(control, QSizePolicy::Fixed, QSizePolicy::Fixed, {width, height}, {width, height});
}

// A control at its own size, indented from the panel's left edge.
void AddRow(QVBoxLayout* column, int indent, std::initializer_list<QWidget*> controls)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(indent);
    for (QWidget* control : controls)
        row->addWidget(control);
    row->addStretch();
    column->addLayout(row);
}

QFrame* MakePanel(QWidget* window, const char* objectName)
{
    auto* panel = Make<QFrame>(window, objectName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

} // namespace

void MainWindow::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    // Every control but the report box, which has a font of its own, inherits this one. Set
    // before they are made, each takes it as it is made rather than a change of it afterwards.
    setFont(WindowFont());
    resize(792, 577);
    setMinimumSize(792, 573);
    auto* windowLayout = new QHBoxLayout(this);
    windowLayout->setSpacing(0);
    windowLayout->setContentsMargins(0, 0, 0, 0);

    m_controlPanel = MakePanel(this, "Panel2");
    SetSizes(m_controlPanel, QSizePolicy::Fixed, QSizePolicy::Preferred, {177, 0},
             {177, Unbounded});
    // The column starts inside the panel's one-pixel frame: each gap is the distance from the
    // control above, less that pixel at the top, left and bottom.
    auto* column = new QVBoxLayout(m_controlPanel);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_generateButton = Make<PushButton>(m_controlPanel, "GenerateBtn");
    SetFixed(m_generateButton, 75, 25);
    m_countLabel = Make<QLabel>(m_controlPanel, "Label2");
    SetSizes(m_countLabel, QSizePolicy::Fixed, QSizePolicy::Fixed, {97, 13}, {Unbounded, 13});
    m_countField = Make<QLineEdit>(m_controlPanel, "NumGenerateEdit");
    SetFixed(m_countField, 49, 21);
    m_countStepper = Make<UpDown>(m_controlPanel, "UpDown1");
    SetFixed(m_countStepper, 15, 21);
    m_countStepper->setFocusPolicy(Qt::NoFocus);
    m_typesLabel = Make<QLabel>(m_controlPanel, "Label1");
    SetSizes(m_typesLabel, QSizePolicy::Fixed, QSizePolicy::Fixed, {107, 13}, {Unbounded, 13});
    m_typeGrid = Make<StringGrid>(m_controlPanel, "TypeGrid");
    SetSizes(m_typeGrid, QSizePolicy::Fixed, QSizePolicy::Expanding, {161, 0}, {161, Unbounded});
    m_typeGrid->setTabKeyNavigation(false);
    m_editListCheck = Make<CheckBox>(m_controlPanel, "EditCheck");
    SetSizes(m_editListCheck, QSizePolicy::Fixed, QSizePolicy::Fixed, {97, 17}, {Unbounded, 17});

    column->addSpacing(13);
    AddRow(column, 45, {m_generateButton});
    column->addSpacing(17);
    AddRow(column, 31, {m_countLabel});
    column->addSpacing(3);
    AddRow(column, 47, {m_countField, m_countStepper});
    column->addSpacing(11);
    AddRow(column, 7, {m_typesLabel});
    column->addSpacing(3);
    AddRow(column, 7, {m_typeGrid});
    column->addSpacing(5);
    AddRow(column, 39, {m_editListCheck});
    column->addSpacing(5);
    windowLayout->addWidget(m_controlPanel);

    m_reportPanel = MakePanel(this, "Panel1");
    m_reportPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Margins of 8 left, 4 top, 7 right and 8 bottom, less the panel's one-pixel frame.
    auto* reportLayout = new QVBoxLayout(m_reportPanel);
    reportLayout->setSpacing(0);
    reportLayout->setContentsMargins(7, 3, 6, 7);
    m_reportBox = Make<ReportView>(m_reportPanel, "RichEdit1");
    m_reportBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_reportBox->setMinimumSize(600, 300);
    m_reportBox->setTabChangesFocus(true);
    // Read and walked potion by potion and word by word, as a screen reader reads a report.
    m_reportBox->setReadAsReport(true);
    m_reportBox->setFocusMarked(true);
    reportLayout->addWidget(m_reportBox);
    windowLayout->addWidget(m_reportPanel);
    m_announcer = new Announcer(this);
    m_announcer->setObjectName(QStringLiteral("GenerateResult"));

    m_countLabel->setBuddy(m_countField);
    m_typesLabel->setBuddy(m_typeGrid);
    QWidget::setTabOrder(m_generateButton, m_countField);
    QWidget::setTabOrder(m_countField, m_typeGrid);
    QWidget::setTabOrder(m_typeGrid, m_editListCheck);
    QWidget::setTabOrder(m_editListCheck, m_reportBox);

    const QString countHint = QStringLiteral("The number of potions to generate");
    setWindowTitle(QStringLiteral("Vialwright 1.2"));
    m_generateButton->setToolTip(QStringLiteral("Push to generate potions."));
    m_generateButton->setText(QStringLiteral("Generate"));
    m_countLabel->setToolTip(countHint);
    m_countLabel->setText(QStringLiteral("Number to generate:"));
    m_countField->setToolTip(countHint);
    m_countField->setText(QString::number(DefaultGenerateCount));
    m_countStepper->setToolTip(countHint);
    m_typesLabel->setText(QStringLiteral("Potion Types avaliable"));
    m_typeGrid->setToolTip(QStringLiteral("The potion types and their statistical weights. To "
                                          "add a potion type, type its name at the en of the "
                                          "list."));
    m_editListCheck->setText(QStringLiteral("Edit Potion List"));
    m_reportBox->setAccessibleName(QStringLiteral("Report"));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(DesktopCentre(screen->virtualGeometry(), size().grownBy(AssumedFrame)));
}

} // namespace vialwright
