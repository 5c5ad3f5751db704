#pragma once

#include "catalogue/Ansi.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace vialwright {

// Windows-1252 to UTF-8 at the speed of a table lookup per byte. The table is the catalogue's,
// the characters DecodeAnsi gives, so the terminal gets exactly what the window shows.
class AnsiToUtf8
{
public:
    // Appends the UTF-8 form of ansi to out.
    void append(QByteArray& out, QByteArrayView ansi) const;

    // The UTF-8 form of ansi: ansi itself when it is all ASCII, which UTF-8 keeps as it is, so
    // that the usual report is not copied once more; else scratch, holding the converted text.
    [[nodiscard]] QByteArrayView convert(QByteArrayView ansi, QByteArray& scratch) const;

private:
    const std::array<Utf8OfAnsi, 256>& m_table = AnsiUtf8Table();
};

} // namespace vialwright
