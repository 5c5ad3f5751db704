#pragma once

#include "catalogue/Text.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace vialwright {

// Whitespace between tokens: exactly these six bytes, whatever the locale.
[[nodiscard]] constexpr bool IsListWhitespace(unsigned char c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// Hands a stream the bytes of its file a piece at a time: the count read into data (at most
// maxBytes), 0 at the end, or -1 when reading failed, with the reason put in error.
using ByteReader = std::function<qint64(char* data, qint64 maxBytes, QString& error)>;

// The bytes of a file opened read-only; no reader when it cannot be opened.
[[nodiscard]] ByteReader FileBytes(const QString& path);

// A text-mode input stream. Carriage returns are dropped, a 0x1A byte ends the data. It never
// throws: callers are driven by eof() and fail(), as with a C runtime stream. A file is read
// through a buffer of bounded size, so that even the longest token is held once, in the text
// it is read into, and not beside the whole file as well.
class TextInStream
{
public:
    static constexpr qsizetype DefaultBufferBytes = qsizetype(64) << 10;

    // A stream over bytes already in memory (tests, fuzzing, built-in lists).
    explicit TextInStream(QByteArray bytes);
    // A stream over bytes read as they are needed, at most bufferBytes at a time.
    explicit TextInStream(ByteReader reader, qsizetype bufferBytes = DefaultBufferBytes);
    // Opens a file read-only. When it cannot be opened the stream starts failed.
    [[nodiscard]] static TextInStream openFile(const QString& path);

    [[nodiscard]] bool isOpen() const { return m_open; }
    // Why reading failed after the stream had opened, as the reader told it; empty when it
    // did not. The stream has failed then.
    [[nodiscard]] QString readError() const { return m_readError; }
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool fail() const { return m_fail; }
    // True when a 0x1A byte cut the data short (something followed it in the file). A stream
    // over bytes in memory knows it from the start, one over a reader once it has met the 0x1A.
    [[nodiscard]] bool cutBySubstitute() const { return m_cutBySubstitute; }
    // 1-based line of the next byte to be read, counted by line feeds consumed.
    [[nodiscard]] int line() const { return m_line; }

    // Next byte after text-mode conversion, or -1 at the end of the data (which sets eof()).
    int get();
    // Looks at the next byte without consuming it, or -1 at the end (does not set eof()).
    [[nodiscard]] int peek();
    void setFail() { m_fail = true; }
    // Consumes whitespace up to the next token byte or the end, without reporting end of file:
    // line() then tells where the next token starts.
    void skipWhitespace();
    // The bytes of the token at the current position as they stand in the data (carriage
    // returns dropped), at most maxBytes of them, without consuming anything.
    [[nodiscard]] Text peekToken(qsizetype maxBytes);
    // Consumes the token bytes that follow, up to the next whitespace byte, the end of the data
    // or the end of what is buffered, whichever comes first, and never reports the end: empty
    // when the next byte is whitespace or there is none. The view lasts until the next call.
    [[nodiscard]] QByteArrayView takeTokenBytes();

    // The stream's own decimal integer field: skips whitespace, optional '+' or '-', one or more
    // digits, stops before the first non-digit. Sets fail() when no integer in the signed 32-bit
    // range could be read; sets eof() when the digits (or the whitespace) ran up to the end.
    // The value is judged by TextToInteger, the conversion of typed texts.
    [[nodiscard]] bool readInteger(qint32& value);

private:
    TextInStream() = default;
    // A stream whose file could not be opened: it starts failed.
    [[nodiscard]] static TextInStream notOpened();
    // Makes at least wanted bytes ready to read, or all that are left; false when none are.
    [[nodiscard]] bool fill(qsizetype wanted);
    // Turns got bytes just read in at m_end into what the stream delivers, in place.
    void convert(qint64 got);
    [[nodiscard]] bool anythingFollows();
    void failReading();
    void unget();

    ByteReader m_reader;
    qsizetype m_bufferBytes = DefaultBufferBytes;
    QByteArray m_buffer; // converted bytes; those from m_pos to m_end are still to be read
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_drained = true; // nothing more comes from the reader
    int m_line = 1;
    bool m_open = true;
    bool m_eof = false;
    bool m_fail = false;
    bool m_cutBySubstitute = false;
    QString m_readError;
};

// A text-mode output stream collecting bytes in memory; every line feed is stored as CR LF.
// Where the bytes go (an atomic file save) is the caller's business.
class TextOutStream
{
public:
    void put(char c);
    void write(QByteArrayView bytes);
    // The stream's own decimal integer field: '-' for negatives, no leading zeros or spaces.
    void writeInteger(qint32 value);

    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace vialwright
