#include "app/ReportColumns.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "widgets/ReportView.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

// Every built-in type, as the report line puts it after the number's tab (": " and the name),
// ends before the report's second tab stop. One that reaches past it sends the rest of its line
// to the stop after, beyond the right edge of the box, and the line wraps.
class ReportColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void builtInTypeFitsColumn_data();
    void builtInTypeFitsColumn();
};

void ReportColumnsTest::builtInTypeFitsColumn_data()
{
    QTest::addColumn<QString>("name");
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    Catalogue catalogue;
    // A folder without list files loads the built-in lists.
    const LoadReport report = ListFolder(empty.path()).LoadCatalogue(catalogue);
    QVERIFY(report.clean());
    QVERIFY(catalogue.Counts[TypeList] > 0);
    for (qint32 i = 0; i < catalogue.Counts[TypeList]; ++i) {
        const QString name = QString::fromUtf8(catalogue.Lists[TypeList][i]);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void ReportColumnsTest::builtInTypeFitsColumn()
{
    QFETCH(QString, name);
    ReportView box;
    // Qt's offscreen platform on Windows (under Wine) finds no font at all, and widths measured
    // without one tell nothing.
    if (QFontInfo(box.font()).family().isEmpty())
        QSKIP("No font to measure with on this platform");
    // The type column runs from the report's first stop to its second.
    const qreal column =
        (ReportTabStopsInPoints[1] - ReportTabStopsInPoints[0]) * box.logicalDpiX() / 72.0;
    const QFontMetricsF metrics(box.font(), &box);
    const qreal width = metrics.horizontalAdvance(QStringLiteral(": ") + name);
    QVERIFY2(width < column, qPrintable(QStringLiteral("%1 px of %2 px in %3 at %4 px")
                                            .arg(width)
                                            .arg(column)
                                            .arg(QFontInfo(box.font()).family())
                                            .arg(QFontInfo(box.font()).pixelSize())));
}

QTEST_MAIN(ReportColumnsTest)
#include "tst_report_columns.moc"
