#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/SavePotions.h"
#include "widgets/ReportBox.h"

#include <QAction>
#include <QTextDocument>

namespace vialwright {

void MainWindow::setUpSavePotions()
{
    m_savePotionsAction = new QAction(QStringLiteral("Save Potions As..."), m_reportBox);
    // Ctrl+S while the report has the focus: the action belongs to the box alone.
    m_savePotionsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_savePotionsAction->setShortcutContext(Qt::WidgetShortcut);
    m_reportBox->addAction(m_savePotionsAction);
    m_reportBox->addContextMenuAction(m_savePotionsAction);
    const auto enable = [this] {
        m_savePotionsAction->setEnabled(!m_reportBox->document()->isEmpty());
    };
    connect(m_reportBox, &QPlainTextEdit::textChanged, this, enable);
    enable();
    connect(m_savePotionsAction, &QAction::triggered, this, &MainWindow::onSavePotionsAs);
}

void MainWindow::onSavePotionsAs()
{
    RunHandler(*m_dialogs, [this] {
        SavePotionsAs(*m_dialogs, m_folder.path(), m_lastBatch, *m_reportBox->document());
    });
}

} // namespace vialwright
