#include "catalogue/TypesEncoding.h"

#include <QStringEncoder>
#include <QUtf8StringView>

#include <array>
#include <optional>

namespace vialwright {

namespace {

constexpr char MiddleDotByte = char(0xB7);

[[nodiscard]] bool StandsForSpace(char32_t c)
{
    // A tab, vertical tab or form feed would split the token on reading and 0x1A would end the
    // file, so they are written as a space is.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1A || c == 0xB7;
}

// A name as list text in UTF-8, with the middle dot for a space and the bar for a line feed.
void AppendUnicodeName(const Text& name, QByteArray& out)
{
    const QByteArray valid = QUtf8StringView(name).isValidUtf8()
                                 ? name
                                 : QString::fromUtf8(name).toUtf8();
    for (const char c : valid) {
        // Byte by byte: of the characters written as the middle dot only ASCII ones have a
        // byte of their own (0xB7 is a continuation byte in UTF-8, and the dot writes itself).
        if (static_cast<unsigned char>(c) < 0x80 && StandsForSpace(static_cast<unsigned char>(c)))
            out.append("\xC2\xB7", 2);
        else if (c == '\n')
            out.append('|');
        else
            out.append(c);
    }
}

// The name in the code page's bytes, or nothing when the code page cannot hold it. Its byte
// 0xB7 always reads back as a space, so a character that the code page keeps there cannot be
// held either (Thai's tho thahan in 874).
[[nodiscard]] std::optional<QByteArray> CodePageName(const Text& name, const CodePage& codePage)
{
    // Straight from the UTF-8, without a copy in UTF-16: a name may be tens of megabytes.
    QByteArray bytes(name.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto* p = reinterpret_cast<const unsigned char*>(name.constData());
    const auto* const end = p + name.size();
    static const std::array<char, 0x80> AsciiForms = [] {
        std::array<char, 0x80> forms{};
        for (int c = 0; c < 0x80; ++c)
            forms[std::size_t(c)] = StandsForSpace(char32_t(c)) ? MiddleDotByte
                                    : c == '\n'                ? '|'
                                                               : char(c);
        return forms;
    }();
    while (p != end) {
        char32_t c = *p++;
        if (c < 0x80) {
            *out++ = AsciiForms[c];
            continue;
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || end - p < length - 1)
            return std::nullopt; // not UTF-8: the UTF-8 writer mends it
        c &= 0x3F >> (length - 1);
        for (int i = 1; i < length; ++i) {
            if ((*p & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (StandsForSpace(c)) {
            *out++ = MiddleDotByte;
            continue;
        }
        const int byte = c == 0xFFFD ? -1 : codePage.byteOf(c);
        if (byte < 0 || byte == 0xB7)
            return std::nullopt;
        *out++ = static_cast<char>(byte);
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// The lines of a list file: for the types (weights given) the header, then a name and its
// weight a line; for an attribute list an entry a line.
template <typename AppendName>
[[nodiscard]] QByteArray Lines(std::span<const Text> names, const std::span<const qint32>* weights,
                               QByteArrayView middleDot, AppendName appendName)
{
    QByteArray out;
    if (weights)
        out.append("Name").append(middleDot).append("\tWeight").append(middleDot).append("\r\n");
    const std::size_t count = weights ? qMin(names.size(), weights->size()) : names.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!appendName(names[i], out))
            return {};
        out.append(middleDot);
        if (weights)
            out.append('\t').append(QByteArray::number((*weights)[i]));
        out.append("\r\n");
    }
    return out;
}

[[nodiscard]] QByteArray Utf8Lines(std::span<const Text> names, const std::span<const qint32>* weights)
{
    return Lines(names, weights, "\xC2\xB7", [](const Text& name, QByteArray& out) {
        AppendUnicodeName(name, out);
        return true;
    });
}

[[nodiscard]] QByteArray Utf16(const QByteArray& utf8, ListEncoding encoding)
{
    QStringEncoder encoder(encoding == ListEncoding::Utf16LittleEndian
                               ? QStringConverter::Utf16LE
                               : QStringConverter::Utf16BE);
    return ByteOrderMark(encoding).toByteArray() + QByteArray(encoder.encode(QString::fromUtf8(utf8)));
}

EncodedTypesFile EncodeListLines(std::span<const Text> names, const std::span<const qint32>* weights,
                                 ListEncoding encoding, const CodePage& codePage)
{
    EncodedTypesFile file;
    file.encoding = encoding;
    const std::size_t count = weights ? qMin(names.size(), weights->size()) : names.size();
    if (encoding == ListEncoding::CodePage) {
        std::size_t at = 0;
        file.bytes = Lines(names, weights, "\xB7", [&](const Text& name, QByteArray& out) {
            const std::optional<QByteArray> bytes = CodePageName(name, codePage);
            if (!bytes)
                return false;
            out.append(*bytes);
            ++at;
            return true;
        });
        if (at == count)
            return file;
        file.firstUnheld = qsizetype(at);
        file.encoding = ListEncoding::Utf8;
    }
    const QByteArray utf8 = Utf8Lines(names, weights);
    switch (file.encoding) {
    case ListEncoding::Utf16LittleEndian:
    case ListEncoding::Utf16BigEndian:
        file.bytes = Utf16(utf8, file.encoding);
        break;
    default:
        file.bytes = ByteOrderMark(file.encoding).toByteArray() + utf8;
        break;
    }
    return file;
}

} // namespace

EncodedTypesFile EncodeTypesFile(std::span<const Text> names, std::span<const qint32> weights,
                                 ListEncoding encoding, const CodePage& codePage)
{
    return EncodeListLines(names, &weights, encoding, codePage);
}

EncodedTypesFile EncodeAttributeFile(std::span<const Text> entries, ListEncoding encoding,
                                     const CodePage& codePage)
{
    return EncodeListLines(entries, nullptr, encoding, codePage);
}

QString SavedAsUtf8Notice(const QString& file, const Text& name, const CodePage& codePage)
{
    return QStringLiteral("%1 was saved in UTF-8, because %2 cannot hold the name \"%3\"")
        .arg(file, codePage.name(), QString::fromUtf8(name));
}

} // namespace vialwright
