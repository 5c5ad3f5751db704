// The check that reads a finished workbook's sheet back: a whole sheet passes, and one that the
// writer's cut-off temporary file left short is told, however the archive around it looks.
// Archives of one entry are made here with zlib, so that each fault stands alone.
#include "workbook/XlsxCheck.h"
#include "workbook/XlsxWorkbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace vialwright;

namespace {

const QString CutOff = QStringLiteral(
    "the sheet was cut off while it was made: its temporary file could not be written whole");

void PutLittle(QByteArray& out, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray RawDeflate(const QByteArray& data)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// An archive of one entry. method 8 deflates the content, 0 stores it; the central directory
// gives the content's size as `told` (its true size when negative).
QByteArray Archive(const QByteArray& name, const QByteArray& content, int method = 8,
                   qint64 told = -1)
{
    const QByteArray data = method == 8 ? RawDeflate(content) : content;
    const quint32 size = quint32(told < 0 ? content.size() : told);
    const quint32 crc = quint32(
        crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
    const auto common = [&](QByteArray& out) {
        PutLittle(out, 20, 2);     // version needed
        PutLittle(out, 0, 2);      // flags
        PutLittle(out, method, 2); // method
        PutLittle(out, 0, 4);      // time and date
        PutLittle(out, crc, 4);
        PutLittle(out, quint32(data.size()), 4);
        PutLittle(out, size, 4);
        PutLittle(out, quint32(name.size()), 2);
        PutLittle(out, 0, 2); // extra field
    };
    QByteArray zip;
    PutLittle(zip, 0x04034b50, 4);
    common(zip);
    zip += name + data;
    const qsizetype central = zip.size();
    PutLittle(zip, 0x02014b50, 4);
    PutLittle(zip, 20, 2); // version made by
    common(zip);
    PutLittle(zip, 0, 2); // comment
    PutLittle(zip, 0, 2); // disk
    PutLittle(zip, 0, 2); // internal attributes
    PutLittle(zip, 0, 4); // external attributes
    PutLittle(zip, 0, 4); // the local header's offset
    zip += name;
    const qsizetype centralSize = zip.size() - central;
    PutLittle(zip, 0x06054b50, 4);
    PutLittle(zip, 0, 4); // disks
    PutLittle(zip, 1, 2);
    PutLittle(zip, 1, 2);
    PutLittle(zip, quint32(centralSize), 4);
    PutLittle(zip, quint32(central), 4);
    PutLittle(zip, 0, 2); // comment
    return zip;
}

const QByteArray Sheet = "xl/worksheets/sheet1.xml";
const QByteArray WholeSheet = "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"/>"
                              "</sheetData></worksheet>";

} // namespace

class XlsxCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void archives_data();
    void archives();
    void madeWorkbookPassesUntilCut();
    void missingFile();

private:
    QTemporaryDir m_dir;
};

void XlsxCheckTest::archives_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<bool>("whole");

    QTest::newRow("whole sheet") << Archive(Sheet, WholeSheet) << true;
    QTest::newRow("sheet cut off in its temporary file")
        << Archive(Sheet, WholeSheet.chopped(20)) << false;
    QTest::newRow("a long sheet, cut off")
        << Archive(Sheet, QByteArray("<row/>").repeated(200'000)) << false;
    QTest::newRow("a long sheet, whole")
        << Archive(Sheet, QByteArray("<row/>").repeated(200'000) + "</worksheet>") << true;
    QTest::newRow("the directory tells more than the sheet holds")
        << Archive(Sheet, WholeSheet, 8, WholeSheet.size() + 1) << false;
    QTest::newRow("stored, not deflated") << Archive(Sheet, WholeSheet, 0) << false;
    QTest::newRow("no sheet") << Archive("xl/workbook.xml", WholeSheet) << false;
    QTest::newRow("archive cut at its end") << Archive(Sheet, WholeSheet).chopped(10) << false;
    QTest::newRow("no archive at all") << QByteArray("Name\tWeight\r\n") << false;
}

void XlsxCheckTest::archives()
{
    QFETCH(QByteArray, zip);
    QFETCH(bool, whole);

    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".xlsx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(zip), zip.size());
    file.close();
    const Expected<void> checked = CheckWorkbookSheet(path);
    QCOMPARE(checked.has_value(), whole);
    if (!whole)
        QCOMPARE(checked.error(), CutOff);
}

// What the workbook writer makes passes; the same file with its last bytes gone does not.
void XlsxCheckTest::madeWorkbookPassesUntilCut()
{
    const QString path = m_dir.filePath("made.xlsx");
    {
        XlsxWorkbook workbook(path, "Potions");
        workbook.writeTitles({{"#", 5, true}, {"Color", 20, false}});
        for (qint64 row = 1; row <= 1000; ++row) {
            QVERIFY(workbook.writeNumber(row, 0, double(row)));
            QVERIFY(workbook.writeText(row, 1, "deep red"));
        }
        QVERIFY2(workbook.close(), qPrintable(workbook.errorString()));
    }
    const Expected<void> made = CheckWorkbookSheet(path);
    QVERIFY2(made, qPrintable(made.error()));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() - 1));
    file.close();
    QCOMPARE(CheckWorkbookSheet(path).error(), CutOff);
}

void XlsxCheckTest::missingFile()
{
    const Expected<void> checked = CheckWorkbookSheet(m_dir.filePath("missing.xlsx"));
    QVERIFY(!checked);
    QVERIFY2(checked.error().startsWith("cannot read the workbook back: "),
             qPrintable(checked.error()));
}

QTEST_GUILESS_MAIN(XlsxCheckTest)
#include "tst_xlsx_check.moc"
