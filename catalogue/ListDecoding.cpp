#include "catalogue/ListDecoding.h"

#include <cstring>
#include <memory>

namespace vialwright {

namespace {

constexpr char MiddleDotByte = char(0xB7);
constexpr char MiddleDotLead = char(0xC2); // U+00B7 is C2 B7 in UTF-8
constexpr qsizetype PieceBytes = qsizetype(64) << 10;
constexpr quint64 LowBits = 0x0101010101010101ULL;
constexpr quint64 HighBits = 0x8080808080808080ULL;

// The byte in every place of a word.
constexpr quint64 BytesOf(unsigned char byte)
{
    return LowBits * byte;
}

// 0x80 in the place of each byte of the word that is zero, nothing elsewhere.
[[nodiscard]] constexpr quint64 ZeroBytes(quint64 word)
{
    constexpr quint64 Low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & Low7) + Low7) | word | Low7);
}

// Whole characters of a piece of UTF-16 or UTF-8 as UTF-8. The UTF-16 decoder lets a lone half
// of a surrogate pair through, which would become '?' in UTF-8, and drops an odd last byte:
// each is one U+FFFD here, as a bad sequence of UTF-8 is.
[[nodiscard]] QByteArray ToUtf8(QStringDecoder& decoder, QByteArrayView bytes, bool oddByte)
{
    QString text = decoder.decode(bytes);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at;
        else if (c.isSurrogate())
            text[at] = QChar::ReplacementCharacter;
    }
    if (oddByte)
        text.append(QChar::ReplacementCharacter);
    return text.toUtf8();
}

[[nodiscard]] QStringDecoder UnicodeDecoder(ListEncoding encoding)
{
    // The mark is skipped before; one that follows it is a character of the text. Each piece
    // is whole characters, so that one at the end of the file that is cut short is one U+FFFD.
    constexpr auto flags =
        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    switch (encoding) {
    case ListEncoding::Utf16LittleEndian:
        return QStringDecoder(QStringConverter::Utf16LE, flags);
    case ListEncoding::Utf16BigEndian:
        return QStringDecoder(QStringConverter::Utf16BE, flags);
    default:
        return QStringDecoder(QStringConverter::Utf8, flags);
    }
}

} // namespace

CodePageUtf8::CodePageUtf8(const CodePage& codePage)
{
    for (int byte = 0; byte < 256; ++byte) {
        Form& form = m_forms[std::size_t(byte)];
        const char16_t c = codePage.character(static_cast<unsigned char>(byte));
        if (byte == 0xB7) {
            // A space in a list, whatever character the code page has there.
            form = {{MiddleDotLead, MiddleDotByte}, 2};
        } else if (c < 0x80) {
            form = {{char(c)}, 1};
        } else if (c < 0x800) {
            form = {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))}, 2};
        } else {
            form = {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))},
                    3};
        }
    }
    m_tokenForms = m_forms;
    m_tokenForms[0xB7] = {{' '}, 1};
    m_tokenForms['|'] = {{'\n'}, 1};
}

void CodePageUtf8::append(QByteArrayView bytes, QByteArray& text) const
{
    Append(m_forms, false, bytes, text);
}

void CodePageUtf8::appendToken(QByteArrayView bytes, QByteArray& text) const
{
    Append(m_tokenForms, true, bytes, text);
}

void CodePageUtf8::Append(const Forms& forms, bool token, QByteArrayView bytes,
                          QByteArray& text)
{
    const qsizetype from = text.size();
    // Room for the widest form of every byte, and for a whole form written past the last.
    text.resize(from + 3 * bytes.size() + 2);
    char* out = text.data() + from;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const auto one = [&](unsigned char c) {
        const Form& form = forms[c];
        std::memcpy(out, form.bytes, sizeof form.bytes);
        out += form.size;
    };
    // A word at a time where it is ASCII, and in a token also where its only other bytes are
    // middle dots: they become spaces and the bars line feeds in place. Dots come every few
    // bytes in a list, accented letters less often.
    constexpr quint64 DotToSpace = BytesOf(0xB7 ^ ' ');
    constexpr quint64 BarToLineFeed = BytesOf('|' ^ '\n');
    while (end - p >= qsizetype(sizeof(quint64))) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        const quint64 dots = token ? ZeroBytes(word ^ BytesOf(0xB7)) : 0;
        if ((word & HighBits) == dots) {
            if (token)
                word ^= ((dots >> 7) * 0xFF & DotToSpace) ^
                        ((ZeroBytes(word ^ BytesOf('|')) >> 7) * 0xFF & BarToLineFeed);
            std::memcpy(out, &word, sizeof word);
            out += sizeof word;
        } else {
            for (std::size_t i = 0; i < sizeof word; ++i)
                one(static_cast<unsigned char>(p[i]));
        }
        p += sizeof word;
    }
    for (; p != end; ++p)
        one(static_cast<unsigned char>(*p));
    text.truncate(out - text.constData());
}

ListDecoder::ListDecoder(const DetectedEncoding& detected, const CodePage& codePage)
    : m_encoding(detected.encoding), m_copy(detected.validUtf8),
      m_markLeft(ByteOrderMark(detected.encoding).size()), m_codePage(codePage),
      m_unicode(UnicodeDecoder(m_encoding))
{
}

void ListDecoder::decode(QByteArrayView bytes, QByteArray& text)
{
    const qsizetype skipped = qMin(m_markLeft, bytes.size());
    m_markLeft -= skipped;
    bytes = bytes.sliced(skipped);
    if (bytes.isEmpty())
        return;
    if (m_encoding == ListEncoding::CodePage)
        m_codePage.append(bytes, text);
    else if (m_copy)
        text.append(bytes);
    else
        convert(bytes, text);
}

void ListDecoder::finish(QByteArray& text)
{
    if (!m_carry.isEmpty()) {
        const bool utf16 = m_encoding == ListEncoding::Utf16LittleEndian ||
                           m_encoding == ListEncoding::Utf16BigEndian;
        const bool odd = utf16 && m_carry.size() % 2 != 0;
        text.append(ToUtf8(m_unicode, QByteArrayView(m_carry).chopped(odd ? 1 : 0), odd));
        m_carry.clear();
    }
}

qsizetype ListDecoder::incompleteTail(QByteArrayView bytes) const
{
    const qsizetype size = bytes.size();
    if (m_encoding == ListEncoding::Utf16LittleEndian ||
        m_encoding == ListEncoding::Utf16BigEndian) {
        qsizetype tail = size % 2;
        if (size - tail >= 2) {
            const qsizetype unit = size - tail - 2;
            const bool little = m_encoding == ListEncoding::Utf16LittleEndian;
            const auto high = static_cast<unsigned char>(bytes[little ? unit + 1 : unit]);
            if (high >= 0xD8 && high <= 0xDB) // the first half of a surrogate pair
                tail += 2;
        }
        return tail;
    }
    return IncompleteUtf8Tail(bytes);
}

qsizetype IncompleteUtf8Tail(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype at = size - 1; at >= 0 && at >= size - 3; --at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c >= 0x80 && c < 0xC0)
            continue; // a continuation byte: its lead is further back
        const qsizetype needs = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return size - at < needs ? size - at : 0;
    }
    return 0;
}

void ListDecoder::convert(QByteArrayView bytes, QByteArray& text)
{
    QByteArray whole = m_carry + bytes.toByteArray();
    const qsizetype tail = incompleteTail(whole);
    m_carry = whole.last(tail);
    whole.chop(tail);
    text.append(ToUtf8(m_unicode, whole, false));
}

ByteReader DecodingReader(ByteReader file, const DetectedEncoding& detected,
                          const CodePage& codePage)
{
    struct State
    {
        State(ByteReader reader, ListDecoder textDecoder)
            : file(std::move(reader)), decoder(std::move(textDecoder))
        {
        }
        ByteReader file;
        ListDecoder decoder;
        QByteArray piece;
        QByteArray text;
        qsizetype at = 0;
        bool ended = false;
    };
    auto state = std::make_shared<State>(std::move(file), ListDecoder(detected, codePage));
    return [state](char* data, qint64 maxBytes, QString& error) -> qint64 {
        while (state->at == state->text.size() && !state->ended) {
            state->text.clear();
            state->at = 0;
            state->piece.resize(PieceBytes);
            const qint64 got = state->file(state->piece.data(), PieceBytes, error);
            if (got < 0)
                return got;
            if (got == 0) {
                state->decoder.finish(state->text);
                state->ended = true;
                state->file = nullptr;
                state->piece = QByteArray();
            } else {
                state->decoder.decode(QByteArrayView(state->piece.constData(), got), state->text);
            }
        }
        const qsizetype given = qMin(qsizetype(maxBytes), state->text.size() - state->at);
        std::memcpy(data, state->text.constData() + state->at, size_t(given));
        state->at += given;
        return qint64(given);
    };
}

ListText DecodeListFile(QByteArrayView bytes, const CodePage& codePage)
{
    ListText decoded;
    decoded.detected = DetectListEncoding(bytes);
    ListDecoder decoder(decoded.detected, codePage);
    // In pieces, so that an 8-bit file is never made room for three times over.
    for (qsizetype at = 0; at < bytes.size(); at += PieceBytes)
        decoder.decode(bytes.sliced(at, qMin(PieceBytes, bytes.size() - at)), decoded.text);
    decoder.finish(decoded.text);
    return decoded;
}

} // namespace vialwright
