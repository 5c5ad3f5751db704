#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/SavePotions.h"
#include "widgets/ReportBox.h"

#include <QAction>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace vialwright {

namespace {

// Characters of the report gathered before they go out as UTF-8.
constexpr qsizetype PieceCharacters = qsizetype(64) << 10;

// The box's text a piece at a time: its blocks are its lines, and the last one ends where the
// text does. Nothing is converted, a no-break space stays one.
ChunkSource ReportTextSource(const QTextDocument& report)
{
    struct Reading
    {
        QTextBlock block;
        QString text;
        QByteArray utf8;
    };
    auto reading = std::make_shared<Reading>();
    reading->block = report.begin();
    return [reading](QByteArrayView& chunk, QString&) {
        reading->text.resize(0);
        while (reading->block.isValid() && reading->text.size() < PieceCharacters) {
            reading->text += reading->block.text();
            reading->block = reading->block.next();
            if (reading->block.isValid())
                reading->text += u'\n';
        }
        if (reading->text.isEmpty())
            return false;
        reading->utf8 = reading->text.toUtf8();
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
        m_savePotionsAction->setEnabled(!m_reportBox->document()->isEmpty());
    };
    connect(m_reportBox, &QPlainTextEdit::textChanged, this, enable);
    enable();
    connect(m_savePotionsAction, &QAction::triggered, this, &MainWindow::onSavePotionsAs);
}

void MainWindow::onSavePotionsAs()
{
    RunHandler(*m_dialogs, [this] {
        const QTextDocument& report = *m_reportBox->document();
        SavePotionsAs(*m_dialogs, m_folder.path(), m_lastBatch,
                      {ReportTextSource(report), report.isModified()});
    });
}

} // namespace vialwright
