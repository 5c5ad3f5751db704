#pragma once

#include "Text.h"

#include <QString>

namespace vialwright {

// Whitespace between tokens: exactly these six bytes, whatever the locale.
[[nodiscard]] constexpr bool IsListWhitespace(unsigned char c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// A text-mode input stream over a whole file. Carriage returns are dropped, a 0x1A byte ends
// the data. It never throws: callers are driven by eof() and fail(), as with a C runtime stream.
class TextInStream
{
public:
    // A stream over bytes already in memory (tests, fuzzing, built-in lists).
    explicit TextInStream(QByteArray bytes);
    // Opens a file read-only. When it cannot be opened the stream starts failed.
    [[nodiscard]] static TextInStream openFile(const QString& path);
    // A stream whose file could not be opened, for the reason given: it starts failed.
    [[nodiscard]] static TextInStream notOpened(QString reason);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QString openError() const { return m_openError; }
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool fail() const { return m_fail; }
    // True when a 0x1A byte cut the data short (something followed it in the file).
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
    [[nodiscard]] Text peekToken(qsizetype maxBytes) const;

    // The stream's own decimal integer field: skips whitespace, optional '+' or '-', one or more
    // digits, stops before the first non-digit. Sets fail() when no integer in the signed 32-bit
    // range could be read; sets eof() when the digits (or the whitespace) ran up to the end.
    // The value is judged by TextToInteger, the conversion of typed texts.
    [[nodiscard]] bool readInteger(qint32& value);

private:
    TextInStream() = default;
    void skipCarriageReturns();
    void unget();

    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    int m_line = 1;
    bool m_open = true;
    bool m_eof = false;
    bool m_fail = false;
    bool m_cutBySubstitute = false;
    QString m_openError;
};

// A text-mode output stream collecting bytes in memory; every line feed is stored as CR LF.
// Where the bytes go (an atomic file save) is the caller's business. A failed stream ignores
// writes.
class TextOutStream
{
public:
    void put(char c);
    void write(QByteArrayView bytes);
    // The stream's own decimal integer field: '-' for negatives, no leading zeros or spaces.
    void writeInteger(qint32 value);

    [[nodiscard]] bool fail() const { return m_fail; }
    void setFail() { m_fail = true; }
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    bool m_fail = false;
};

} // namespace vialwright
