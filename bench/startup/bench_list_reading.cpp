// Reading list files from disk: the 8-bit reading of today (a stream over the file, the UTF-8
// check fed as it goes, the 8-bit token reader) against the reading in any encoding (the
// encoding told by the first piece or looked at as the file is read, a file that proves UTF-8
// only at its end read again, the tokens in UTF-8). For
// 8-bit files the second may take at most 10 % longer; the same lists in UTF-8 and UTF-16 are
// shown beside them. Each figure is the milliseconds to read the files of one case.

#include "BenchFigures.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/Utf8Check.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace benchfigures;
using namespace vialwright;

namespace {

constexpr int Runs = 15;
constexpr double MaxRatio = 1.10;

// A reader of the file's bytes, as the loading has one.
[[nodiscard]] ByteReader FileReader(const QString& path, Utf8Check* utf8)
{
    auto file = std::make_shared<RegularFile>(path);
    return [file, utf8](char* data, qint64 maxBytes, QString& error) {
        const qint64 got = file->read(data, maxBytes);
        if (got < 0)
            error = file->errorString();
        else if (utf8)
            utf8->feed(QByteArrayView(data, qsizetype(got)));
        return got;
    };
}

template <typename ReadToken>
qsizetype ReadTokens(TextInStream& stream, ReadToken readToken)
{
    qsizetype bytes = 0;
    while (!stream.fail()) {
        Text token;
        readToken(token, stream);
        bytes += token.size();
        if (stream.eof())
            break;
    }
    return bytes;
}

qsizetype ReadToday(const QString& path)
{
    Utf8Check utf8;
    TextInStream stream(FileReader(path, &utf8));
    return ReadTokens(stream, ReadToken) + (utf8.looksLikeUtf8() ? 1 : 0);
}

qsizetype ReadInAnyEncoding(const QString& path)
{
    static const CodePage page;
    ListFileTokens tokens(FileReader(path, nullptr), page);
    qsizetype bytes = ReadTokens(tokens.stream(), [&](Text& token, TextInStream&) {
        tokens.readToken(token);
    });
    if (const std::optional<DetectedEncoding> encoding = tokens.rereadIn()) {
        ListFileTokens again(FileReader(path, nullptr), *encoding, page);
        bytes = ReadTokens(again.stream(), [&](Text& token, TextInStream&) {
            again.readToken(token);
        });
    }
    return bytes;
}

[[nodiscard]] std::vector<double> Time(const QStringList& paths, int repeats,
                                       qsizetype (*read)(const QString&))
{
    std::vector<double> runs;
    qsizetype sink = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int repeat = 0; repeat < repeats; ++repeat) {
            for (const QString& path : paths)
                sink += read(path);
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (sink < 0)
        std::puts("");
    return runs;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Case
{
    const char* label;
    QByteArrayList files; // Windows-1252
    int repeats;
};

// The case's files in an encoding, in a folder of their own.
[[nodiscard]] QStringList Written(const QTemporaryDir& root, const Case& bench, const char* encoding)
{
    const QString folder = root.filePath(QString::fromLatin1(bench.label) + QLatin1Char('-') +
                                         QLatin1String(encoding));
    QDir().mkpath(folder);
    QStringList paths;
    for (qsizetype i = 0; i < bench.files.size(); ++i) {
        QByteArray bytes = bench.files[i];
        if (qstrcmp(encoding, "8-bit") != 0) {
            // The middle dot stays U+00B7; everything else is Windows-1252's character.
            QString text = QString::fromLatin1(bytes);
            for (QChar& c : text) {
                if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
                    c = QChar(0xFFFD);
            }
            if (qstrcmp(encoding, "UTF-8") == 0) {
                bytes = text.toUtf8();
            } else {
                QStringEncoder utf16(QStringConverter::Utf16LE,
                                     QStringConverter::Flag::WriteBom);
                bytes = utf16.encode(text);
            }
        }
        const QString path = folder + QStringLiteral("/list%1.pot").arg(i);
        if (!Write(path, bytes))
            return {};
        paths.append(path);
    }
    return paths;
}

[[nodiscard]] QByteArrayList BuiltInLists()
{
    QByteArrayList lists;
    for (const char* name :
         {"Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot", "Types.pot"}) {
        QFile file(QStringLiteral(":/lists/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            lists.append(file.readAll());
    }
    return lists;
}

// 100 types with 20 kB names, of words in ASCII or with an accented letter in each.
[[nodiscard]] QByteArray LongTypes(const QByteArray& words)
{
    QByteArray types = "Name\xB7\tWeight\xB7\r\n";
    for (int i = 0; i < ListCapacity; ++i) {
        QByteArray name;
        while (name.size() < 20'000)
            name += words;
        types += name + "\xB7\t" + QByteArray::number(i) + "\r\n";
    }
    return types;
}

} // namespace

int main()
{
    QTemporaryDir root;
    if (!root.isValid()) {
        std::puts("cannot make a folder for the lists");
        return 1;
    }
    const std::vector<Case> cases = {
        {"built-in lists", BuiltInLists(), 200},
        {"100 types of 20 kB", {LongTypes("Very\xB7old\xB7potion\xB7")}, 3},
        {"100 types of 20 kB, accents", {LongTypes("Tr\xE8s\xB7vieux\xB7philtre\xB7")}, 3},
        {"one 64 MiB entry", {QByteArray(ListFileByteLimit - 2, 'a') + "\r\n"}, 1},
    };
    bool within = true;
    PrintHeader("ms to read (8-bit today)");
    for (const Case& bench : cases) {
        const QStringList eightBit = Written(root, bench, "8-bit");
        const std::vector<double> today = Time(eightBit, bench.repeats, ReadToday);
        const std::vector<double> anyEncoding = Time(eightBit, bench.repeats, ReadInAnyEncoding);
        PrintRow(QByteArray(bench.label) + ", 8-bit", anyEncoding, today);
        within = within && Ratio(Median(anyEncoding), Median(today)) <= MaxRatio;
        for (const char* encoding : {"UTF-8", "UTF-16"}) {
            const QStringList paths = Written(root, bench, encoding);
            PrintRow(QByteArray(bench.label) + ", " + encoding,
                     Time(paths, bench.repeats, ReadInAnyEncoding), today);
        }
    }
    std::printf("bound: 8-bit files in any encoding's reading within %.0f %% of today's "
                "(median): %s\n",
                (MaxRatio - 1) * 100, within ? "kept" : "NOT KEPT");
    return within ? 0 : 1;
}
