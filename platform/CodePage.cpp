/*
 * Makes, shares and chooses single-byte code pages, and converts text through them. A table is
 * built from the system's converter when its number is first asked for, then kept in a map under a
 * lock and shared by the CodePage values that hold it. Decoding indexes the table by byte, while
 * encoding searches the same pairs sorted by character. A choice by name or by system setting goes
 * through CodePageNumbered, and what went wrong is told in problem.
 */
#include "platform/CodePage.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>

namespace vialwright {

namespace {

struct KnownCodePage
{
    int number;
    const char* script;
};

constexpr std::array<KnownCodePage, 10> Known = {{
    {874, "Thai"},
    {1250, "Central European"},
    {1251, "Cyrillic"},
    {1252, "Western European"},
    {1253, "Greek"},
    {1254, "Turkish"},
    {1255, "Hebrew"},
    {1256, "Arabic"},
    {1257, "Baltic"},
    {1258, "Vietnamese"},
}};

constexpr int DefaultNumber = 1252;

[[nodiscard]] bool IsKnown(int number)
{
    return std::any_of(Known.begin(), Known.end(),
                       [number](const KnownCodePage& known) { return known.number == number; });
}

[[nodiscard]] QString KnownList()
{
    QStringList names;
    for (const KnownCodePage& known : Known)
        names.append(QStringLiteral("%1 (%2)").arg(known.number).arg(QLatin1String(known.script)));
    return names.join(QStringLiteral(", "));
}

// What a converter gives for a byte it has no character for: a replacement, a private-use
// character, or a control of another value.
[[nodiscard]] bool IsStandIn(char16_t character)
{
    return character == 0xFFFD || (character >= 0xE000 && character <= 0xF8FF) ||
           character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// Called while MakeTable is still filling the array, so only the bytes before the current one
// count; the entries after them are still zero.
[[nodiscard]] bool IsHeld(char16_t character, const std::array<char16_t, 256>& characters)
{
    // The first byte of a character keeps it: no code page known has two, but a converter
    // that gives a control for an undefined byte would otherwise take that control from ASCII.
    return std::find(characters.begin(), characters.end(), character) != characters.end();
}

} // namespace

std::shared_ptr<const CodePage::Table> CodePage::MakeTable(int number)
{
    const std::optional<std::array<char16_t, 256>> converted = SystemCodePageCharacters(number);
    if (!converted)
        return nullptr;
    auto table = std::make_shared<Table>();
    table->number = number;
    // Ascending order matters: IsHeld lets the lowest byte with a character keep it, and the ASCII
    // half must be in place before the upper half is compared with it.
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = (*converted)[std::size_t(byte)];
        // Bytes below 0x80 are ASCII whatever the converter says. Above that, 0x81 coming back as
        // U+FFFD becomes U+0081, while 0x80 coming back as U+20AC in Windows-1252 stays U+20AC. A
        // control equal to the byte's own value is kept either way.
        const bool own = byte < 0x80 || (IsStandIn(character) && character != byte) ||
                         IsHeld(character, table->characters);
        table->characters[std::size_t(byte)] = own ? char16_t(byte) : character;
    }
    for (int byte = 0; byte < 256; ++byte)
        table->bytes[std::size_t(byte)] = {table->characters[std::size_t(byte)],
                                           static_cast<unsigned char>(byte)};
    // Pairs sort by character first and byte second. The binary search in byteOf depends on this
    // order.
    std::sort(table->bytes.begin(), table->bytes.end());
    return table;
}

std::optional<CodePage> CodePageNumbered(int number)
{
    // Tested before the map is touched, so an unknown number leaves no entry behind.
    if (!IsKnown(number))
        return std::nullopt;
    static std::mutex guard;
    static std::map<int, std::shared_ptr<const CodePage::Table>> made;
    // The lock also covers the making of the table, so two threads asking for the same number at
    // once end up sharing one table.
    const std::lock_guard lock(guard);
    auto& table = made[number];
    // A failed conversion leaves the entry null, so the next call for that number tries again.
    if (!table)
        table = CodePage::MakeTable(number);
    if (!table)
        return std::nullopt;
    return CodePage(table);
}

CodePage::CodePage()
{
    // Made once, at the first default construction. CodePageNumbered uses the private constructor,
    // so it does not come back into this initialisation.
    static const std::shared_ptr<const Table> fallback = [] {
        if (const std::optional<CodePage> page = CodePageNumbered(DefaultNumber))
            return page->m_table;
        // A system that cannot convert Windows-1252 at all: every byte its own value.
        auto own = std::make_shared<Table>();
        own->number = DefaultNumber;
        for (int byte = 0; byte < 256; ++byte) {
            own->characters[std::size_t(byte)] = char16_t(byte);
            // These pairs are already in character order, so byteOf can search them without a
            // sort.
            own->bytes[std::size_t(byte)] = {char16_t(byte), static_cast<unsigned char>(byte)};
        }
        return std::shared_ptr<const Table>(own);
    }();
    m_table = fallback;
}

QString CodePage::name() const
{
    return QStringLiteral("Windows-%1").arg(number());
}

int CodePage::byteOf(char32_t character) const
{
    // Both ways of making a table give these bytes their own value, so no search is needed.
    if (character < 0x80)
        return int(character);
    if (character > 0xFFFF)
        return -1;
    const auto& bytes = m_table->bytes;
    // lower_bound gives the first entry not below the character, which may be a different one, so
    // the result is compared again. With the system's Windows-1252 table U+20AC finds byte 0x80,
    // while U+0100 lands on a higher character and gives -1.
    const auto found = std::lower_bound(
        bytes.begin(), bytes.end(), char16_t(character),
        [](const std::pair<char16_t, unsigned char>& entry, char16_t c) { return entry.first < c; });
    return found != bytes.end() && found->first == character ? int(found->second) : -1;
}

QString CodePage::decode(QByteArrayView bytes) const
{
    // One byte makes exactly one QChar, so the string gets its final size at once and the loop
    // writes each of its uninitialised places.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(character(static_cast<unsigned char>(byte)));
    return text;
}

CodePageBytes CodePage::encode(QStringView text) const
{
    CodePageBytes encoded;
    encoded.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate, paired or not, is beyond every code page.
        const int byte = text[i].isSurrogate() ? -1 : byteOf(text[i].unicode());
        if (byte < 0) {
            // Each earlier character gave one byte, so this index equals the size of bytes: "ab"
            // followed by U+4E2D gives two bytes and firstUnheld 2.
            encoded.firstUnheld = i;
            return encoded;
        }
        encoded.bytes.append(static_cast<char>(byte));
    }
    return encoded;
}

const QList<int>& KnownCodePages()
{
    static const QList<int> numbers = [] {
        QList<int> list;
        for (const KnownCodePage& known : Known)
            list.append(known.number);
        return list;
    }();
    return numbers;
}

CodePageChoice CodePageNamed(QStringView text)
{
    QStringView digits = text.trimmed();
    // The prefixes are taken off in turn and without regard to case, so "Windows-1250", "CP1250"
    // and " 1250 " all leave 1250.
    for (const QLatin1String prefix : {QLatin1String("windows-"), QLatin1String("cp")}) {
        if (digits.startsWith(prefix, Qt::CaseInsensitive))
            digits = digits.sliced(prefix.size());
    }
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    CodePageChoice choice;
    // Two failures are told apart: a known number the system has no converter for, and text that
    // is no known number at all, for which the message lists the ones that are.
    if (isNumber && IsKnown(number)) {
        choice.codePage = CodePageNumbered(number);
        if (!choice.codePage)
            choice.problem = QStringLiteral("names code page %1, which this system cannot convert")
                                 .arg(number);
        return choice;
    }
    choice.problem = QStringLiteral("names \"%1\", which is not a code page lists can be in; the "
                                    "code pages known are %2")
                         .arg(text.toString(), KnownList());
    return choice;
}

// Gives a code page even on failure: ANSI code page 932 is not in Known, so the choice holds
// Windows-1252 and a problem too. A caller must therefore look at problem as well as codePage.
CodePageChoice SystemCodePage()
{
    CodePageChoice choice;
    const int number = SystemCodePageNumber();
    choice.codePage = CodePageNumbered(number);
    if (!choice.codePage) {
        choice.codePage = CodePage();
        choice.problem = QStringLiteral("the system's code page %1 is not one that 8-bit lists "
                                        "can be in, so they are read as %2; lists in UTF-8 or "
                                        "UTF-16 are read as the text they hold")
                             .arg(number)
                             .arg(choice.codePage->name());
    }
    return choice;
}

CodePageChoice ListCodePage()
{
    const QString named = qEnvironmentVariable("VIALWRIGHT_CODEPAGE");
    // An unset variable and a blank one both mean the system's choice. A name that fails does not
    // fall back to it, so a mistyped setting is reported instead of lists being read in another
    // code page.
    if (named.trimmed().isEmpty())
        return SystemCodePage();
    CodePageChoice choice = CodePageNamed(named);
    if (!choice.codePage)
        choice.problem = QStringLiteral("VIALWRIGHT_CODEPAGE ") + choice.problem;
    return choice;
}

} // namespace vialwright
