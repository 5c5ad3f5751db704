#include "Main.h"

#include "Ansi.h"
#include "Errors.h"
#include "Functions.h"
#include "Report.h"
#include "ReportBox.h"
#include "UpDown.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace vialwright {

namespace {

constexpr int CountMin = 1;
constexpr int CountMax = 500;
constexpr int CountStart = 10;

// The report's columns: the ": " and the type, the description, and a stop far right.
const QList<qreal> ReportTabStopsInPoints = {20, 100, 800};

// The report goes into the box a piece at a time, each piece in one operation. Every piece
// costs the box a little work of its own, so pieces are large; but Cancel is answered only
// between pieces, so each should take about 40 ms, well within the tenth of a second Cancel may
// take. The size adapts to this machine and this catalogue from the time the pieces so far took.
constexpr qint64 FirstPieceLines = 8192;
constexpr qint64 MinPieceLines = 256;
constexpr qint64 MaxPieceLines = 65536;
constexpr qint64 PieceTargetNs = 40'000'000;
// Bounds the piece's own bytes and text when lines are long.
constexpr qsizetype MaxPieceBytes = qsizetype(4) << 20;
// Potions composed per call while a piece is gathered, so that a catalogue whose texts hold
// line feeds still ends a piece close to its size.
constexpr qint64 ComposeBatch = 1024;

// Gathers the next piece of the report into bytes, replacing what they held. Lines are counted
// as the box counts them, by their line breaks.
void ComposePiece(ReportComposer& composer, QByteArray& bytes, qint64 maxLines)
{
    bytes.resize(0);
    qint64 lineBreaks = 0;
    while (!composer.atEnd() && lineBreaks < maxLines && bytes.size() < MaxPieceBytes) {
        const qsizetype from = bytes.size();
        composer.composeLines(bytes, std::min(ComposeBatch, maxLines - lineBreaks));
        lineBreaks += std::count(bytes.cbegin() + from, bytes.cend(), '\n');
    }
}

// Scales the piece towards the target time, at most doubling or halving it at once.
qint64 NextPieceLines(qint64 lines, qint64 tookNs)
{
    const qint64 low = std::max(MinPieceLines, lines / 2);
    const qint64 high = std::min(MaxPieceLines, lines * 2);
    if (tookNs <= 0)
        return high;
    return std::clamp(lines * PieceTargetNs / tookNs, low, high);
}

// The tab layout of a report that fits in one piece goes in before its lines, so that they are
// laid out only once. A longer report gets it after its last piece: a refused piece must leave
// the report without it, and taking tab stops away from a long report makes the box lay out
// every line at its next paint and keep those layouts (measured: some 300 bytes a line).
void AppendWholeReport(ReportBox& box, const QString& lines)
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

} // namespace

void TForm1::setUpGenerationControls()
{
    UpDown1->setAssociate(NumGenerateEdit);
    UpDown1->setRange(CountMin, CountMax);
    UpDown1->setPosition(CountStart);
    UpDown1->setWrap(false);

    connect(GenerateBtn, &QPushButton::clicked, this,
            [this] { RunHandler(*m_dialogs, [this] { GenerateBtnClick(); }); });
    connect(NumGenerateEdit, &QLineEdit::textChanged, this,
            [this] { RunHandler(*m_dialogs, [this] { NumGenerateEditChange(); }); });
}

void TForm1::NumGenerateEditChange()
{
    const QString text = NumGenerateEdit->text();
    if (IsNumber(EncodeAnsi(text))) {
        m_catalogue.GenerateCount = StrToInt(text);
        return;
    }
    // The field changes again, and this handler runs once more inside: it finds the number
    // just written, stores the same count and stops there.
    NumGenerateEdit->setText(QString::number(m_catalogue.GenerateCount));
}

void TForm1::GenerateBtnClick()
{
    GeneratePotions();
}

void TForm1::GeneratePotions()
{
    RichEdit1->clearReport();
    // A run that fails leaves the lines made so far without the tab layout.
    fillReport();
    RichEdit1->setTabStopsInPoints(ReportTabStopsInPoints);
    RichEdit1->showStart();
}

void TForm1::fillReport()
{
    ReportComposer composer(m_catalogue, m_random, m_catalogue.GenerateCount);
    const qint64 total = composer.total();

    QByteArray bytes;
    qint64 pieceLines = FirstPieceLines;
    std::unique_ptr<Progress> progress;
    std::optional<PaintedOnce> paintedOnce;
    QElapsedTimer pieceClock;
    while (!composer.atEnd()) {
        pieceClock.start();
        ComposePiece(composer, bytes, pieceLines);
        if (!progress && composer.atEnd())
            AppendWholeReport(*RichEdit1, DecodeAnsi(bytes));
        else
            RichEdit1->appendLines(DecodeAnsi(bytes));
        pieceLines = NextPieceLines(pieceLines, pieceClock.nsecsElapsed());
        if (composer.atEnd())
            break;
        // A run that needs more than one piece may take long: from here on it shows its
        // progress and can be cancelled, keeping the lines made so far.
        if (!progress) {
            paintedOnce.emplace(RichEdit1->viewport());
            progress = m_dialogs->startProgress(total);
        }
        progress->setValue(composer.nextNumber() - 1);
        if (progress->cancelled())
            break;
    }
}

} // namespace vialwright
