/*
 * Checks that the sheet inside a finished workbook is whole by decompressing it once from start to
 * end. The path leads from the record at the end of the zip file to the central directory, from
 * there to the sheet's entry and its local header, and then through the data block by block. Only
 * the byte count and the last few bytes are kept from block to block, to be compared at the end.
 */
#include "workbook/XlsxCheck.h"

#include <QByteArray>
#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <optional>

namespace vialwright {

namespace {

constexpr char SheetEntry[] = "xl/worksheets/sheet1.xml";
constexpr char SheetEnd[] = "</worksheet>";
// sizeof counts the terminating null too, so this is 12, the length of the closing tag.
constexpr qsizetype Kept = qsizetype(sizeof SheetEnd) - 1;
constexpr qint64 BlockBytes = qint64(256) << 10;

// The zip records read here, by their signatures and sizes.
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 LocalSignature = 0x04034b50;
constexpr qint64 EndBytes = 22;
constexpr qint64 CentralBytes = 46;
constexpr qint64 LocalBytes = 30;
constexpr int Deflated = 8;

// Zip numbers have their lowest byte first, so the loop runs from the last byte down: 34 12 in hex
// gives 0x1234. The caller makes sure the bytes are there, and size is at most 4.
[[nodiscard]] quint32 Little(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

[[nodiscard]] QByteArray ReadAt(QFile& file, qint64 at, qint64 size)
{
    // A file shorter than the end record gives a negative position: 10 bytes less 22 is -12.
    if (at < 0 || !file.seek(at))
        return {};
    QByteArray bytes = file.read(size);
    // All or nothing: a short read comes back empty, so callers need only test for that before
    // they index into the bytes.
    return bytes.size() == size ? bytes : QByteArray();
}

// Filled from the central directory, since a local header may leave the sizes at zero when they
// follow the data.
struct Entry
{
    int method = 0;
    qint64 compressed = 0;
    qint64 size = 0;
    qint64 localHeader = 0;
};

// The sheet's entry in the central directory, which a workbook without an archive comment ends
// with.
[[nodiscard]] std::optional<Entry> FindSheet(QFile& file)
{
    const QByteArray end = ReadAt(file, file.size() - EndBytes, EndBytes);
    if (end.isEmpty() || Little(end, 0, 4) != EndSignature)
        return std::nullopt;
    const QByteArray central = ReadAt(file, Little(end, 16, 4), Little(end, 12, 4));
    for (qsizetype at = 0; at + CentralBytes <= central.size();) {
        // Each record's lengths lead to the next one, so a wrong signature means the place is lost
        // and the walk ends.
        if (Little(central, at, 4) != CentralSignature)
            return std::nullopt;
        const qsizetype nameSize = Little(central, at + 28, 2);
        // The name is cut at the end of the directory, because its stated length may run past the
        // bytes read and sliced() must stay inside them.
        const QByteArrayView name = QByteArrayView(central).sliced(
            at + CentralBytes, std::min(nameSize, central.size() - at - CentralBytes));
        if (name == SheetEntry)
            return Entry{int(Little(central, at + 10, 2)), Little(central, at + 20, 4),
                         Little(central, at + 24, 4), Little(central, at + 42, 4)};
        // The sheet's own record, with its 24-byte name and no extra field or comment, would take
        // 46 + 24 = 70 bytes.
        at += CentralBytes + nameSize + Little(central, at + 30, 2) + Little(central, at + 32, 2);
    }
    return std::nullopt;
}

// Inflates the entry, keeping only the last bytes; true when it ends as a sheet must.
[[nodiscard]] bool EndsWhole(QFile& file, const Entry& entry)
{
    const QByteArray local = ReadAt(file, entry.localHeader, LocalBytes);
    if (local.isEmpty() || Little(local, 0, 4) != LocalSignature || entry.method != Deflated)
        return false;
    // The local header has its own name and extra lengths, and the extra field may differ from the
    // central one, so the start of the data is worked out from here.
    if (!file.seek(entry.localHeader + LocalBytes + Little(local, 26, 2) + Little(local, 28, 2)))
        return false;
    z_stream stream = {};
    // Negative window bits select raw deflate data, as zip stores it without a zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray in;
    QByteArray out(BlockBytes, Qt::Uninitialized);
    QByteArray tail;
    qint64 left = entry.compressed;
    qint64 inflated = 0;
    int status = Z_OK;
    while (status == Z_OK && left > 0) {
        in = file.read(std::min(left, BlockBytes));
        // Leaves status at Z_OK, which the final test refuses, and still passes inflateEnd.
        if (in.isEmpty())
            break;
        left -= in.size();
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(in.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            const qsizetype got = out.size() - qsizetype(stream.avail_out);
            inflated += got;
            // A short block is joined to the tail before it, so a closing tag split as "</work"
            // and "sheet>" is still found.
            if (got >= Kept)
                tail = QByteArray(out.constData() + got - Kept, Kept);
            else
                tail = tail.append(out.constData(), got).right(Kept);
        } while (status == Z_OK && stream.avail_out == 0);
    }
    inflateEnd(&stream);
    // A stream can end properly and match its size though the sheet was cut before it was
    // compressed; the missing closing tag shows that.
    return status == Z_STREAM_END && inflated == entry.size && tail.endsWith(SheetEnd);
}

} // namespace

Expected<void> CheckWorkbookSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected{
            QStringLiteral("cannot read the workbook back: %1").arg(file.errorString())};
    const std::optional<Entry> sheet = FindSheet(file);
    if (!sheet || !EndsWhole(file, *sheet))
        return Unexpected{QStringLiteral("the sheet was cut off while it was made: its "
                                         "temporary file could not be written whole")};
    return {};
}

} // namespace vialwright
