#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/SavePotions.h"
#include "widgets/ReportView.h"

#include <QAction>

#include <algorithm>

#include <memory>

namespace vialwright {

namespace {

// Characters of the report gathered before they go out as UTF-8.
constexpr qsizetype PieceCharacters = qsizetype(64) << 10;

// The box's text a piece at a time, as it holds it: a no-break space stays one, and a piece never
// ends inside a character of two halves.
ChunkSource ReportTextSource(const ReportView& report)
{
    struct Reading
    {
        qint64 at = 0;
        QByteArray utf8;
    };
    auto reading = std::make_shared<Reading>();
    return [reading, &report](QByteArrayView& chunk, QString&) {
        const ReportDocument& text = report.document();
        qint64 end = std::min<qint64>(reading->at + PieceCharacters, text.characterCount());
        if (reading->at >= end)
            return false;
        if (end < text.characterCount() && text.at(end - 1).isHighSurrogate())
            ++end;
        reading->utf8 = text.text(reading->at, end).toUtf8();
        reading->at = end;
        chunk = reading->utf8;
        return true;
    };
}

} // namespace

void MainWindow::setUpSavePotions()
{
    m_savePotionsAction = new QAction(QStringLiteral("Save Potions As..."), m_reportBox);
    // Ctrl+S while the report has the focus: the action belongs to the box alone.
    m_savePotionsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_savePotionsAction->setShortcutContext(Qt::WidgetShortcut);
    m_reportBox->addAction(m_savePotionsAction);
    m_reportBox->addContextMenuAction(m_savePotionsAction);
    const auto enable = [this] {
        m_savePotionsAction->setEnabled(!m_reportBox->document().isEmpty());
    };
    connect(m_reportBox, &ReportView::textChanged, this, enable);
    enable();
    connect(m_savePotionsAction, &QAction::triggered, this, &MainWindow::onSavePotionsAs);
}

void MainWindow::onSavePotionsAs()
{
    RunHandler(*m_dialogs, [this] {
        SavePotionsAs(*m_dialogs, m_folder.path(), m_lastBatch,
                      {ReportTextSource(*m_reportBox), m_reportBox->isModified()});
    });
}

} // namespace vialwright
