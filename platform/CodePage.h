#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>

namespace vialwright {

// A text encoded in a code page: the bytes of everything before the first character the code
// page cannot hold, and where that character stands in the text (-1 when it held them all).
// Nothing stands in for such a character: no '?', no 0x1A.
struct CodePageBytes
{
    QByteArray bytes;
    qsizetype firstUnheld = -1;
};

// A single-byte Windows code page, the encoding of 8-bit list files. Every byte is one
// character and bytes 0x00 to 0x7F are ASCII in all of them, so that list tokens, formed byte
// by byte, are the same whatever the code page. Copies share one table.
class CodePage
{
public:
    // Windows-1252.
    CodePage();

    [[nodiscard]] int number() const { return m_table->number; }
    // "Windows-1250".
    [[nodiscard]] QString name() const;
    // The character a byte stands for. A byte the code page leaves undefined stands for the
    // character of its own value (0x81 for U+0081), so that every byte reads back as itself.
    [[nodiscard]] char16_t character(unsigned char byte) const
    {
        return m_table->characters[byte];
    }
    // The byte that holds a character, or -1 when the code page has none for it.
    [[nodiscard]] int byteOf(char32_t character) const;

    [[nodiscard]] QString decode(QByteArrayView bytes) const;
    [[nodiscard]] CodePageBytes encode(QStringView text) const;

    friend bool operator==(const CodePage& a, const CodePage& b)
    {
        return a.number() == b.number();
    }

private:
    struct Table
    {
        int number = 0;
        std::array<char16_t, 256> characters{};
        // (character, byte) by character, for encoding.
        std::array<std::pair<char16_t, unsigned char>, 256> bytes{};
    };
    explicit CodePage(std::shared_ptr<const Table> table) : m_table(std::move(table)) {}
    [[nodiscard]] static std::shared_ptr<const Table> MakeTable(int number);
    friend std::optional<CodePage> CodePageNumbered(int number);

    std::shared_ptr<const Table> m_table;
};

// The code pages a list may be in, by number: the single-byte ANSI code pages of Windows.
[[nodiscard]] const QList<int>& KnownCodePages();

// A code page, or why there is none: problem is then a whole sentence's end, naming the code
// pages known, for the caller to put after its own subject ("VIALWRIGHT_CODEPAGE ...").
struct CodePageChoice
{
    std::optional<CodePage> codePage;
    QString problem;
};

// The code page of a known number; none for any other number.
[[nodiscard]] std::optional<CodePage> CodePageNumbered(int number);

// The code page a user names: its number ("1250"), as VIALWRIGHT_CODEPAGE or --code-page give it.
[[nodiscard]] CodePageChoice CodePageNamed(QStringView text);

// The system's code page for 8-bit text: on Windows the ANSI code page, on Linux Windows-1252.
// A Windows system whose ANSI code page is not a single-byte one (Japanese, Chinese, Korean,
// UTF-8) gets Windows-1252 too, and problem says so.
[[nodiscard]] CodePageChoice SystemCodePage();

// The code page of 8-bit list files: the one VIALWRIGHT_CODEPAGE names, else the system's. An
// unknown VIALWRIGHT_CODEPAGE gives no code page, and the problem says which ones are known.
[[nodiscard]] CodePageChoice ListCodePage();

// The number of the system's ANSI code page (1252 on Linux), and each byte's character in a
// code page as the system's converter gives it; nullopt when it cannot convert that code page.
// Undefined bytes may come back as anything: CodePage puts their own value in their place.
[[nodiscard]] int SystemCodePageNumber();
[[nodiscard]] std::optional<std::array<char16_t, 256>> SystemCodePageCharacters(int number);

} // namespace vialwright
