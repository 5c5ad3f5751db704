// The start of a long cell or title text that the grid lays out in its place: drawn clipped to
// the cell, it must show the very pixels the whole text shows.

#include "widgets/StringGridText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vialwright;

namespace {

constexpr int CellWidth = 98;
constexpr int CellHeight = 18;

// The text as a cell draws it: left aligned, clipped at the cell's edge.
QImage Drawn(const QString& text, const QFont& font)
{
    QImage image(CellWidth + 40, CellHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setClipRect(QRect(0, 0, CellWidth, CellHeight));
    painter.drawText(QRect(2, 0, CellWidth - 4, CellHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     text);
    return image;
}

} // namespace

class StringGridTextTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheSamePixels_data();
    void drawsTheSamePixels();
    void cutKeepsSurrogatePairsWhole_data();
    void cutKeepsSurrogatePairsWhole();
};

void StringGridTextTest::drawsTheSamePixels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shortened");

    QTest::newRow("a name of 20 kB") << QString(20'000, u'w') << true;
    QTest::newRow("a short name") << QStringLiteral("Healing") << false;
    QTest::newRow("kerning pairs across the cut") << QStringLiteral("AV").repeated(5000) << true;
    QTest::newRow("spaces and letters")
        << QStringLiteral("Potion of a very long name ").repeated(700) << true;
    // Soft hyphens take no width: the start must grow past them to reach the edge.
    QTest::newRow("a thousand soft hyphens, then letters")
        << QString(1000, QChar(0x00AD)) + QString(5000, u'm') << true;
    QTest::newRow("surrogate pairs")
        << QString::fromUtf8("\xF0\x9F\x8D\xB7 wine ").repeated(3000) << true;
    // Variants of a multi-length text are the painter's to choose.
    QTest::newRow("a multi-length text")
        << QString(5000, u'x') + QChar(0x9C) + QStringLiteral("short") << false;
}

void StringGridTextTest::drawsTheSamePixels()
{
    QFETCH(QString, text);
    QFETCH(bool, shortened);

    const QFont font = QApplication::font();
    const QString start = TextReachingPast(text, QFontMetrics(font), CellWidth);
    QVERIFY(text.startsWith(start));
    if (shortened)
        QVERIFY2(start.size() < 2500, qPrintable(QString::number(start.size())));
    else
        QCOMPARE(start, text);
    if (!start.isEmpty() && start.back().isHighSurrogate())
        QFAIL("the start ends inside a surrogate pair");
    QCOMPARE(Drawn(start, font), Drawn(text, font));
}

// Wherever the first try at a start falls, which the cell's width decides, a character outside
// the Basic Multilingual Plane is kept whole: half of one draws as a replacement glyph.
void StringGridTextTest::cutKeepsSurrogatePairsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    const QString wine = QString::fromUtf8("\xF0\x9F\x8D\xB7");
    for (const int width : {CellWidth, CellWidth + 1}) {
        const QByteArray at = " in " + QByteArray::number(width) + " px";
        QTest::newRow("pairs only" + at) << wine.repeated(5000) << width;
        QTest::newRow("a letter, then pairs" + at) << u'a' + wine.repeated(5000) << width;
    }
}

void StringGridTextTest::cutKeepsSurrogatePairsWhole()
{
    QFETCH(QString, text);
    QFETCH(int, width);

    const QFontMetrics metrics(QApplication::font());
    if (metrics.horizontalAdvance(text.first(64)) == 0)
        QSKIP("No font to measure with on this platform");
    const QString start = TextReachingPast(text, metrics, width);
    QVERIFY(text.startsWith(start));
    QVERIFY2(start.size() < text.size(), qPrintable(QString::number(start.size())));
    QVERIFY2(!start.back().isHighSurrogate(), qPrintable(QString::number(start.size())));
}

QTEST_MAIN(StringGridTextTest)
#include "tst_string_grid_text.moc"
