// An icon of image files read on first use must be the icon that adding the same files to a
// QIcon makes: the same sizes, and the same pixels in every mode and size.

#include "widgets/FileIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

Q_DECLARE_METATYPE(QIcon::Mode)

namespace {

// A picture per size that tells the sizes apart: a frame and a diagonal in a colour of its own.
bool WriteImages(const QTemporaryDir& dir, QList<IconFile>& files)
{
    for (const int size : {16, 32, 48, 256}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QColor::fromHsv(size % 360, 200, 200));
        painter.drawRect(0, 0, size - 1, size - 1);
        painter.drawLine(0, 0, size - 1, size - 1);
        painter.end();
        const QString path = dir.filePath(QStringLiteral("icon-%1.png").arg(size));
        if (!image.save(path))
            return false;
        files.append({path, QSize(size, size)});
    }
    return true;
}

QIcon Eager(const QList<IconFile>& files)
{
    QIcon icon;
    for (const IconFile& file : files)
        icon.addFile(file.path, file.size);
    return icon;
}

} // namespace

class FileIconTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsAddingTheFiles_data();
    void sameAsAddingTheFiles();
};

void FileIconTest::sameAsAddingTheFiles_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::newRow("normal") << QIcon::Normal;
    QTest::newRow("disabled") << QIcon::Disabled;
    QTest::newRow("active") << QIcon::Active;
    QTest::newRow("selected") << QIcon::Selected;
}

void FileIconTest::sameAsAddingTheFiles()
{
    QFETCH(QIcon::Mode, mode);

    QTemporaryDir dir;
    QList<IconFile> files;
    QVERIFY(WriteImages(dir, files));
    const QIcon lazy = FileIcon(files);
    const QIcon eager = Eager(files);

    QVERIFY(!lazy.isNull());
    QCOMPARE(lazy.availableSizes(mode), eager.availableSizes(mode));
    QCOMPARE(lazy.availableSizes(mode, QIcon::On), eager.availableSizes(mode, QIcon::On));
    // Sizes of the files, between them, below and above them.
    for (const int size : {16, 20, 32, 40, 48, 100, 256, 300}) {
        const QSize wanted(size, size);
        QCOMPARE(lazy.actualSize(wanted, mode), eager.actualSize(wanted, mode));
        QCOMPARE(lazy.pixmap(wanted, mode).toImage(), eager.pixmap(wanted, mode).toImage());
        QCOMPARE(lazy.pixmap(wanted, 2.0, mode).toImage(),
                 eager.pixmap(wanted, 2.0, mode).toImage());

        QImage lazyPainted(size + 7, size + 3, QImage::Format_ARGB32);
        QImage eagerPainted = lazyPainted;
        lazyPainted.fill(Qt::white);
        eagerPainted.fill(Qt::white);
        {
            QPainter painter(&lazyPainted);
            lazy.paint(&painter, lazyPainted.rect(), Qt::AlignCenter, mode);
        }
        {
            QPainter painter(&eagerPainted);
            eager.paint(&painter, eagerPainted.rect(), Qt::AlignCenter, mode);
        }
        QCOMPARE(lazyPainted, eagerPainted);
    }
    QVERIFY(FileIcon({}).isNull());
}

QTEST_MAIN(FileIconTest)
#include "tst_file_icon.moc"
