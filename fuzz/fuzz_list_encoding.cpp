// Feeds arbitrary bytes to the detection and decoding of list files, and checks what must
// always hold: decoding in pieces gives what decoding whole gives, every token is trimmed
// UTF-8, a UTF-8 file's tokens are the ones its text holds, an 8-bit file's are those of the
// 8-bit codec, and Types.pot written in the encoding a file came in reads back as itself.
#include "catalogue/Catalogue.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/ListDecoding.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/ListToken.h"
#include "catalogue/TypesEncoding.h"

#include <QList>
#include <QUtf8StringView>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vialwright;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

[[nodiscard]] QByteArrayList ListTokens(const QByteArray& listText)
{
    QByteArrayList tokens;
    TextInStream stream(listText);
    // Every token takes at least one byte, so a reader that makes no progress is caught.
    for (qsizetype reads = 0; reads <= listText.size() + 1; ++reads) {
        Text token;
        ReadListToken(token, stream);
        if (stream.fail())
            return tokens;
        tokens.append(token);
        if (stream.eof())
            return tokens;
    }
    Check(false);
    return tokens;
}

[[nodiscard]] QByteArrayList EightBitTokens(const QByteArray& file)
{
    QByteArrayList tokens;
    TextInStream stream(file);
    while (!stream.fail()) {
        Text token;
        ReadToken(token, stream);
        if (!stream.fail())
            tokens.append(token);
        if (stream.eof())
            break;
    }
    return tokens;
}

// The tokens of a text as the format describes them, worked out on its characters: the text
// ends at U+001A, carriage returns go, tokens are runs between the six whitespace characters,
// a middle dot is a space, a bar a line feed, and characters up to U+0020 are trimmed.
[[nodiscard]] QByteArrayList TokensOfText(QString text)
{
    const qsizetype end = text.indexOf(QChar(0x1A));
    if (end >= 0)
        text.truncate(end);
    text.remove(QLatin1Char('\r'));
    QByteArrayList tokens;
    QString token;
    const auto close = [&] {
        if (token.isEmpty())
            return;
        token.replace(QChar(0xB7), QLatin1Char(' ')).replace(QLatin1Char('|'), QLatin1Char('\n'));
        qsizetype first = 0;
        qsizetype last = token.size();
        while (first < last && token.at(first).unicode() <= 0x20)
            ++first;
        while (last > first && token.at(last - 1).unicode() <= 0x20)
            --last;
        tokens.append(token.mid(first, last - first).toUtf8());
        token.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || (u >= 0x09 && u <= 0x0D))
            close();
        else
            token.append(c);
    }
    close();
    return tokens;
}

[[nodiscard]] QByteArray InPieces(const QByteArray& bytes, qsizetype piece,
                                  const DetectedEncoding& detected, const CodePage& page)
{
    ByteReader reader = DecodingReader(
        [bytes, piece, at = qsizetype(0)](char* data, qint64 maxBytes, QString&) mutable {
            const qsizetype got = std::min({qsizetype(maxBytes), piece, bytes.size() - at});
            std::memcpy(data, bytes.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        },
        detected, page);
    QByteArray all;
    QString error;
    char buffer[13];
    for (qint64 got = reader(buffer, sizeof buffer, error); got > 0;
         got = reader(buffer, sizeof buffer, error))
        all.append(buffer, qsizetype(got));
    return all;
}

// The tokens as the loading reads them: the file from one opening, again when it says so.
[[nodiscard]] QByteArrayList TokensFromOneOpening(const QByteArray& bytes, qsizetype piece,
                                                  const CodePage& page)
{
    const auto reader = [&bytes, piece] {
        return [bytes, piece, at = qsizetype(0)](char* data, qint64 maxBytes, QString&) mutable {
            const qsizetype got = std::min({qsizetype(maxBytes), piece, bytes.size() - at});
            std::memcpy(data, bytes.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        };
    };
    const auto read = [](ListFileTokens& source) {
        QByteArrayList tokens;
        while (!source.stream().fail()) {
            Text token;
            source.readToken(token);
            if (!source.stream().fail())
                tokens.append(token);
            if (source.stream().eof())
                break;
        }
        return tokens;
    };
    ListFileTokens first(reader(), page);
    QByteArrayList tokens = read(first);
    if (const std::optional<DetectedEncoding> again = first.rereadIn()) {
        ListFileTokens second(reader(), *again, page);
        tokens = read(second);
    }
    return tokens;
}

void CheckTypesComeBack(const QByteArrayList& tokens, ListEncoding encoding, const CodePage& page)
{
    QList<Text> names(tokens.begin(), tokens.begin() + qMin(tokens.size(), qsizetype(ListCapacity)));
    QList<qint32> weights;
    for (qsizetype i = 0; i < names.size(); ++i)
        weights.append(qint32(i * 7919 - 300));
    const EncodedTypesFile saved = EncodeTypesFile(names, weights, encoding, page);
    Check(saved.encoding == encoding || (encoding == ListEncoding::CodePage &&
                                         saved.encoding == ListEncoding::Utf8 &&
                                         saved.firstUnheld >= 0));
    const ListText again = DecodeListFile(saved.bytes, page);
    Check(again.detected.encoding == saved.encoding);
    TextInStream stream(again.text);
    Text header;
    ReadListToken(header, stream);
    Check(header == "Name");
    ReadListToken(header, stream);
    Check(header == "Weight");
    for (qsizetype i = 0; i < names.size(); ++i) {
        Text name;
        ReadListToken(name, stream);
        qint32 weight = 0;
        Check(!stream.fail() && name == names[i]);
        Check(stream.readInteger(weight) && weight == weights[i]);
    }
}

// A word list read as the loading reads it: never more than the list holds, and an 8-bit file
// exactly as the 8-bit reading has it.
void CheckWordList(const QByteArray& bytes, qsizetype piece, const DetectedEncoding& detected)
{
    const auto reader = [&bytes, piece]() -> ByteReader {
        return [bytes, piece, at = qsizetype(0)](char* data, qint64 maxBytes, QString&) mutable {
            const qsizetype got = std::min({qsizetype(maxBytes), piece, bytes.size() - at});
            std::memcpy(data, bytes.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        };
    };
    Catalogue read;
    LoadReport report;
    ReadAttributeFile(read, ColorList, reader(), reader, QStringLiteral("Colors.pot"), report);
    Check(read.Counts[ColorList] >= 0 && read.Counts[ColorList] <= ListCapacity);
    if (detected.encoding != ListEncoding::CodePage)
        return;
    Catalogue today;
    LoadReport todayReport;
    TextInStream stream(reader());
    ReadAttributeList(today, ColorList, stream, QStringLiteral("Colors.pot"), todayReport);
    Check(read.Counts[ColorList] == today.Counts[ColorList]);
    for (qint32 i = 0; i < today.Counts[ColorList]; ++i)
        Check(read.Lists[ColorList][i] == today.Lists[ColorList][i]);
    // The same findings, and one more for what looks like UTF-16.
    Check(report.findings.size() == todayReport.findings.size() + (detected.looksLikeUtf16 ? 1 : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const CodePage Central = *CodePageNumbered(1250);
    const CodePage page = size % 2 == 0 ? CodePage() : Central;

    const ListText decoded = DecodeListFile(bytes, page);
    const qsizetype piece = size == 0 ? 1 : 1 + data[size - 1] % 9;
    Check(InPieces(bytes, piece, decoded.detected, page) == decoded.text);

    const QByteArrayList tokens = ListTokens(decoded.text);
    Check(TokensFromOneOpening(bytes, piece * 97, page) == tokens);
    for (const Text& token : tokens) {
        Check(QUtf8StringView(token).isValidUtf8());
        Check(token.isEmpty() || (static_cast<unsigned char>(token.front()) > 0x20 &&
                                  static_cast<unsigned char>(token.back()) > 0x20));
        Check(!token.contains('\r') && !token.contains('|'));
    }
    const DetectedEncoding& detected = decoded.detected;
    if (detected.encoding == ListEncoding::Utf8 ||
        (detected.encoding == ListEncoding::Utf8WithMark && detected.validUtf8))
        Check(tokens == TokensOfText(QString::fromUtf8(bytes.sliced(
                            ByteOrderMark(detected.encoding).size()))));
    if (detected.encoding == ListEncoding::CodePage) {
        QByteArrayList back;
        for (const Text& token : tokens) {
            const CodePageBytes encoded = page.encode(QString::fromUtf8(token));
            Check(encoded.firstUnheld < 0);
            back.append(encoded.bytes);
        }
        Check(back == EightBitTokens(bytes));
    }
    CheckTypesComeBack(tokens, detected.encoding, page);
    CheckWordList(bytes, piece * 97, detected);
    return 0;
}
