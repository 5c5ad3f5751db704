#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/Errors.h"
#include "app/ReportColumns.h"
#include "catalogue/IntegerText.h"
#include "generation/Report.h"
#include "generation/ReportPieces.h"
#include "widgets/Announcer.h"
#include "widgets/ReportView.h"
#include "widgets/UpDown.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace vialwright {

namespace {

constexpr int CountMin = 1;
constexpr int CountMax = 500;

// The tab layout of a report that fits in one piece goes in before its lines, so that they are
// laid out only once. A longer report gets it after its last piece: a refused piece must leave
// the report without it, and taking tab stops away from a long report makes the box lay out
// every line at its next paint and keep those layouts (measured: some 300 bytes a line).
void AppendWholeReport(ReportView& box, const QString& lines)
{
    box.setTabStopsInPoints(ReportTabStopsInPoints);
    try {
        box.appendLines(lines);
    } catch (...) {
        box.setTabStopsInPoints({});
        throw;
    }
}

// During a long run the box would be repainted after every piece, though the page in view, its
// first, no longer changes: it is painted once now, and again when the run is over.
class PaintedOnce
{
public:
    explicit PaintedOnce(QWidget* view) : m_view(view)
    {
        m_view->repaint();
        m_view->setUpdatesEnabled(false);
    }
    ~PaintedOnce() { m_view->setUpdatesEnabled(true); }
    PaintedOnce(const PaintedOnce&) = delete;
    PaintedOnce& operator=(const PaintedOnce&) = delete;

private:
    QWidget* m_view;
};

// A test stands in for a slow machine by naming a pause after each piece, in milliseconds, in
// VIALWRIGHT_TEST_PIECE_PAUSE_MS, so that a run lasts long enough to be watched and cancelled.
// The pause answers a screen reader's questions, as the looks at Cancel do, and takes no input.
void PauseAsASlowMachine()
{
    static const int pauseMs = [] {
        bool named = false;
        const int ms = qEnvironmentVariableIntValue("VIALWRIGHT_TEST_PIECE_PAUSE_MS", &named);
        return named ? std::max(ms, 0) : 0;
    }();
    if (pauseMs == 0)
        return;
    QEventLoop pausing;
    QTimer::singleShot(pauseMs, &pausing, &QEventLoop::quit);
    pausing.exec(QEventLoop::ExcludeUserInputEvents);
}

// What a press made, as a screen reader says it.
QString GenerationResult(qint64 made, bool cancelled)
{
    const QString potions = made == 0   ? QStringLiteral("no potions")
                            : made == 1 ? QStringLiteral("1 potion")
                                        : QStringLiteral("%1 potions").arg(made);
    return cancelled ? QStringLiteral("cancelled, %1 made").arg(potions) : potions;
}

} // namespace

void MainWindow::setUpGenerationControls()
{
    // A step reads the field as the count field does; a far-out number lies beyond an end.
    m_countStepper->setConversion([](QStringView text) -> std::optional<qint64> {
        return TextToClampedInteger(text.toLatin1());
    });
    m_countStepper->setAssociate(m_countField);
    m_countStepper->setRange(CountMin, CountMax);
    m_countStepper->setPosition(DefaultGenerateCount);
    m_countStepper->setWrap(false);

    connect(m_generateButton, &QPushButton::clicked, this, &MainWindow::onGenerateClicked);
    connect(m_countField, &QLineEdit::textChanged, this, &MainWindow::onCountEdited);
}

void MainWindow::onCountEdited()
{
    RunHandler(*m_dialogs, [this] {
        const QString text = m_countField->text();
        const TypedInteger count = ReadTypedInteger(text.toUtf8());
        switch (count.kind) {
        case TypedInteger::Kind::Value:
            m_catalogue.GenerateCount = count.value;
            return;
        case TypedInteger::Kind::Refused:
            RaiseConvertError(text);
        case TypedInteger::Kind::NotANumber:
            break;
        }
        // The field changes again, and this handler runs once more inside: it finds the number
        // just written, stores the same count and stops there.
        m_countField->setText(QString::number(m_catalogue.GenerateCount));
    });
}

void MainWindow::onGenerateClicked()
{
    RunHandler(*m_dialogs, [this] { generatePotions(); });
}

void MainWindow::generatePotions()
{
    const ReportView::Rewrite rewrite(*m_reportBox);
    m_reportBox->clearReport();
    m_lastBatch = {m_catalogue, m_random, 0, m_seed};
    // A run that fails leaves the lines made so far without the tab layout, and counts as typed
    // into: the box may hold lines of a piece that the batch has not.
    m_reportBox->setModified(true);
    const bool cancelled = fillReport();
    m_reportBox->setTabStopsInPoints(ReportTabStopsInPoints);
    m_reportBox->showStart();
    m_reportBox->setModified(false);
    m_announcer->announce(GenerationResult(m_lastBatch.count, cancelled));
}

bool MainWindow::fillReport()
{
    ReportComposer composer(m_catalogue, m_random, m_catalogue.GenerateCount);
    const qint64 total = composer.potionCount();

    QByteArray bytes;
    qint64 pieceLines = FirstPieceLines;
    std::unique_ptr<Progress> progress;
    std::optional<PaintedOnce> paintedOnce;
    QElapsedTimer pieceClock;
    while (!composer.atEnd()) {
        pieceClock.start();
        ComposePieceOfLines(composer, bytes, pieceLines);
        if (!progress && composer.atEnd())
            AppendWholeReport(*m_reportBox, QString::fromUtf8(bytes));
        else
            m_reportBox->appendLines(QString::fromUtf8(bytes));
        m_lastBatch.count = qint32(composer.nextNumber() - 1);
        pieceLines = NextPieceLines(pieceLines, pieceClock.nsecsElapsed());
        PauseAsASlowMachine();
        if (composer.atEnd())
            return false;
        // A run that needs more than one piece may take long: from here on it shows its
        // progress and can be cancelled, keeping the lines made so far.
        if (!progress) {
            paintedOnce.emplace(m_reportBox->viewport());
            progress = m_dialogs->startProgress(total);
        }
        progress->setValue(composer.nextNumber() - 1);
        // The look at Cancel handles events, among them a quit request, which cancels too.
        if (progress->cancelled() || m_generationCancelled)
            return true;
    }
    return false;
}

} // namespace vialwright
