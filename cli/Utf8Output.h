#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdio>

namespace vialwright {

// Windows-1252 to UTF-8 at the speed of a table lookup per byte. The table is taken from
// DecodeAnsi, one byte at a time, so the terminal gets exactly what the window shows.
class AnsiToUtf8
{
public:
    AnsiToUtf8();

    // Appends the UTF-8 form of ansi to out.
    void append(QByteArray& out, QByteArrayView ansi) const;

    // The UTF-8 form of ansi: ansi itself when it is all ASCII, which UTF-8 keeps as it is, so
    // that the usual report is not copied once more; else scratch, holding the converted text.
    [[nodiscard]] QByteArrayView convert(QByteArrayView ansi, QByteArray& scratch) const;

private:
    struct Encoded
    {
        std::array<char, 4> bytes{};
        quint8 size = 0;
    };
    std::array<Encoded, 256> m_table{};
};

// Writes all of bytes to the stream. False when the stream refused part of them.
[[nodiscard]] bool WriteAll(std::FILE* stream, QByteArrayView bytes);

} // namespace vialwright
