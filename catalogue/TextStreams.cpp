#include "catalogue/TextStreams.h"

#include "catalogue/IntegerText.h"

#include <QFile>

#include <cstring>
#include <memory>

namespace vialwright {

namespace {

constexpr char Substitute = 0x1A;

// The first list whitespace byte from p on, or end. Every byte of every entry passes through
// here, so it goes a word at a time past words that hold no byte up to 0x20.
const char* TokenEnd(const char* p, const char* end)
{
    constexpr qsizetype WordBytes = sizeof(quint64);
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    constexpr quint64 AboveSpace = 0x2121212121212121ULL;
    for (;;) {
        while (end - p >= WordBytes) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            // Nonzero exactly when some byte of the word is below 0x21.
            if (((word - AboveSpace) & ~word & HighBits) != 0)
                break;
            p += WordBytes;
        }
        const char* const wordEnd = end - p >= WordBytes ? p + WordBytes : end;
        for (; p != wordEnd; ++p) {
            if (IsListWhitespace(static_cast<unsigned char>(*p)))
                return p;
        }
        if (p == end)
            return p;
    }
}

} // namespace

TextInStream::TextInStream(QByteArray bytes)
    : TextInStream(
          [bytes, at = qsizetype(0)](char* data, qint64 maxBytes, QString&) mutable {
              const qsizetype got = qMin(qsizetype(maxBytes), bytes.size() - at);
              std::memcpy(data, bytes.constData() + at, size_t(got));
              at += got;
              return qint64(got);
          },
          qMin(DefaultBufferBytes, bytes.size() + 1))
{
    // A lone 0x1A closing the file is the old end-of-file mark and cuts nothing.
    const qsizetype cut = bytes.indexOf(Substitute);
    m_cutBySubstitute = cut >= 0 && cut + 1 < bytes.size();
}

TextInStream::TextInStream(ByteReader reader, qsizetype bufferBytes)
    : m_reader(std::move(reader)), m_bufferBytes(qMax(bufferBytes, qsizetype(1))), m_drained(false)
{
}

ByteReader FileBytes(const QString& path)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return {};
    return [file](char* data, qint64 maxBytes, QString& error) {
        const qint64 got = file->read(data, maxBytes);
        if (got < 0)
            error = file->errorString();
        return got;
    };
}

TextInStream TextInStream::openFile(const QString& path)
{
    ByteReader bytes = FileBytes(path);
    return bytes ? TextInStream(std::move(bytes)) : notOpened();
}

TextInStream TextInStream::notOpened()
{
    TextInStream failed;
    failed.m_open = false;
    failed.m_fail = true;
    return failed;
}

bool TextInStream::fill(qsizetype wanted)
{
    while (m_end - m_pos < wanted && !m_drained) {
        if (m_pos > 0) {
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(m_end - m_pos));
            m_end -= m_pos;
            m_pos = 0;
        }
        const qsizetype room = qMax(m_bufferBytes, wanted);
        if (m_buffer.size() < room)
            m_buffer.resize(room);
        const qint64 got = m_reader(m_buffer.data() + m_end, m_buffer.size() - m_end, m_readError);
        if (got < 0) {
            failReading();
            return false;
        }
        if (got == 0)
            m_drained = true;
        else
            convert(got);
    }
    if (m_drained) {
        // The file is closed as soon as it has given all it will.
        m_reader = nullptr;
    }
    return m_end > m_pos;
}

void TextInStream::convert(qint64 got)
{
    // Carriage returns go as the bytes come in, so that everything after this sees only the
    // bytes that make tokens, and a 0x1A stops the data, as it does for a text-mode stream.
    char* const data = m_buffer.data();
    qsizetype stop = m_end + qsizetype(got);
    if (const void* found = std::memchr(data + m_end, Substitute, size_t(got))) {
        const qsizetype at = static_cast<const char*>(found) - data;
        m_drained = true;
        m_cutBySubstitute = m_cutBySubstitute || at + 1 < stop || anythingFollows();
        stop = at;
    }
    qsizetype kept = m_end;
    for (qsizetype at = m_end; at < stop;) {
        const void* found = std::memchr(data + at, '\r', size_t(stop - at));
        const qsizetype run = (found ? static_cast<const char*>(found) - data : stop) - at;
        if (kept != at)
            std::memmove(data + kept, data + at, size_t(run));
        kept += run;
        at += run + 1;
    }
    m_end = kept;
}

bool TextInStream::anythingFollows()
{
    char next = 0;
    const qint64 got = m_reader(&next, 1, m_readError);
    if (got < 0)
        failReading();
    return got > 0;
}

void TextInStream::failReading()
{
    m_fail = true;
    m_drained = true;
    m_reader = nullptr;
    m_buffer = QByteArray();
    m_pos = m_end = 0;
}

int TextInStream::get()
{
    if (m_fail)
        return -1;
    if (m_pos == m_end && !fill(1)) {
        if (!m_fail)
            m_eof = true;
        return -1;
    }
    const auto c = static_cast<unsigned char>(m_buffer.at(m_pos++));
    if (c == '\n')
        ++m_line;
    return c;
}

int TextInStream::peek()
{
    if (m_fail || (m_pos == m_end && !fill(1)))
        return -1;
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

void TextInStream::skipWhitespace()
{
    for (int c = peek(); c >= 0 && IsListWhitespace(static_cast<unsigned char>(c)); c = peek())
        get();
}

Text TextInStream::peekToken(qsizetype maxBytes)
{
    if (m_fail || !fill(maxBytes))
        return Text();
    qsizetype stop = m_pos;
    while (stop < m_end && stop - m_pos < maxBytes &&
           !IsListWhitespace(static_cast<unsigned char>(m_buffer.at(stop))))
        ++stop;
    return m_buffer.sliced(m_pos, stop - m_pos);
}

QByteArrayView TextInStream::takeTokenBytes()
{
    if (m_fail || (m_pos == m_end && !fill(1)))
        return {};
    const char* const start = m_buffer.constData() + m_pos;
    const char* const stop = TokenEnd(start, m_buffer.constData() + m_end);
    m_pos += stop - start;
    return QByteArrayView(start, stop - start);
}

bool TextInStream::readInteger(qint32& value)
{
    if (m_fail)
        return false;
    skipWhitespace();
    // The stream decides where the field ends; its value is judged by the same conversion as a
    // typed number, which knows no '+'.
    Text field;
    int c = get();
    if (c == '+' || c == '-') {
        if (c == '-')
            field.append('-');
        c = get();
    }
    // Every digit is taken even past the range, so that the stream stops where the field ends.
    for (; c >= '0' && c <= '9'; c = get())
        field.append(static_cast<char>(c));
    // The byte that is not part of the number stays unread.
    if (c >= 0)
        unget();
    const std::optional<qint32> read = TextToInteger(field);
    if (!read) {
        m_fail = true;
        return false;
    }
    value = *read;
    return true;
}

void TextInStream::unget()
{
    // Only ever called right after get() returned a byte, so the byte before m_pos is it.
    --m_pos;
    if (m_buffer.at(m_pos) == '\n')
        --m_line;
}

void TextOutStream::put(char c)
{
    if (c == '\n')
        m_bytes.append('\r');
    m_bytes.append(c);
}

void TextOutStream::write(QByteArrayView bytes)
{
    // Whole runs between line feeds: a byte at a time makes a save of long names slow.
    for (qsizetype lineFeed = bytes.indexOf('\n'); lineFeed >= 0; lineFeed = bytes.indexOf('\n')) {
        m_bytes.append(bytes.first(lineFeed));
        m_bytes.append("\r\n", 2);
        bytes = bytes.sliced(lineFeed + 1);
    }
    m_bytes.append(bytes);
}

void TextOutStream::writeInteger(qint32 value)
{
    m_bytes.append(QByteArray::number(value));
}

} // namespace vialwright
