#include "TextStreams.h"

#include "Functions.h"

#include <QFile>

namespace vialwright {

namespace {

constexpr char Substitute = 0x1A;

} // namespace

TextInStream::TextInStream(QByteArray bytes) : m_data(std::move(bytes))
{
    // A 0x1A byte ends the data, as it does for a text-mode stream; a lone 0x1A closing the
    // file is the old end-of-file mark and cuts nothing.
    const qsizetype cut = m_data.indexOf(Substitute);
    m_end = cut < 0 ? m_data.size() : cut;
    m_cutBySubstitute = cut >= 0 && cut + 1 < m_data.size();
}

TextInStream TextInStream::openFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return TextInStream(std::move(bytes));
    }
    return notOpened(file.errorString());
}

TextInStream TextInStream::notOpened(QString reason)
{
    TextInStream failed;
    failed.m_open = false;
    failed.m_fail = true;
    failed.m_openError = std::move(reason);
    return failed;
}

void TextInStream::skipCarriageReturns()
{
    while (m_pos < m_end && m_data.at(m_pos) == '\r')
        ++m_pos;
}

int TextInStream::get()
{
    if (m_fail)
        return -1;
    skipCarriageReturns();
    if (m_pos >= m_end) {
        m_eof = true;
        return -1;
    }
    const auto c = static_cast<unsigned char>(m_data.at(m_pos++));
    if (c == '\n')
        ++m_line;
    return c;
}

int TextInStream::peek()
{
    if (m_fail)
        return -1;
    skipCarriageReturns();
    return m_pos < m_end ? static_cast<unsigned char>(m_data.at(m_pos)) : -1;
}

void TextInStream::skipWhitespace()
{
    for (int c = peek(); c >= 0 && IsListWhitespace(static_cast<unsigned char>(c)); c = peek())
        get();
}

Text TextInStream::peekToken(qsizetype maxBytes) const
{
    Text token;
    if (m_fail)
        return token;
    for (qsizetype pos = m_pos; pos < m_end && token.size() < maxBytes; ++pos) {
        const char c = m_data.at(pos);
        if (c == '\r')
            continue;
        if (IsListWhitespace(static_cast<unsigned char>(c)))
            break;
        token.append(c);
    }
    return token;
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
    if (m_data.at(m_pos) == '\n')
        --m_line;
}

void TextOutStream::put(char c)
{
    if (m_fail)
        return;
    if (c == '\n')
        m_bytes.append('\r');
    m_bytes.append(c);
}

void TextOutStream::write(QByteArrayView bytes)
{
    for (const char c : bytes)
        put(c);
}

void TextOutStream::writeInteger(qint32 value)
{
    if (m_fail)
        return;
    m_bytes.append(QByteArray::number(value));
}

} // namespace vialwright
