#include "catalogue/ListEncoding.h"

#include <cstring>

namespace vialwright {

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr char Utf16LittleMark[] = "\xFF\xFE";
constexpr char Utf16BigMark[] = "\xFE\xFF";

[[nodiscard]] ListEncoding MarkedEncoding(QByteArrayView head)
{
    if (head.startsWith(QByteArrayView(Utf8Mark, 3)))
        return ListEncoding::Utf8WithMark;
    if (head.startsWith(QByteArrayView(Utf16LittleMark, 2)))
        return ListEncoding::Utf16LittleEndian;
    if (head.startsWith(QByteArrayView(Utf16BigMark, 2)))
        return ListEncoding::Utf16BigEndian;
    return ListEncoding::CodePage;
}

} // namespace

QString ListEncodingName(ListEncoding encoding, const CodePage& codePage)
{
    switch (encoding) {
    case ListEncoding::CodePage:
        return codePage.name();
    case ListEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ListEncoding::Utf8WithMark:
        return QStringLiteral("UTF-8 with a byte-order mark");
    case ListEncoding::Utf16LittleEndian:
        return QStringLiteral("UTF-16 (little-endian)");
    case ListEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 (big-endian)");
    }
    return codePage.name();
}

QByteArrayView ByteOrderMark(ListEncoding encoding)
{
    switch (encoding) {
    case ListEncoding::Utf8WithMark:
        return QByteArrayView(Utf8Mark, 3);
    case ListEncoding::Utf16LittleEndian:
        return QByteArrayView(Utf16LittleMark, 2);
    case ListEncoding::Utf16BigEndian:
        return QByteArrayView(Utf16BigMark, 2);
    case ListEncoding::CodePage:
    case ListEncoding::Utf8:
        break;
    }
    return {};
}

void ListEncodingDetector::feed(QByteArrayView bytes)
{
    const qsizetype headRoom = qMin(qsizetype(sizeof m_head) - m_headSize, bytes.size());
    if (headRoom > 0) {
        std::memcpy(m_head + m_headSize, bytes.data(), size_t(headRoom));
        m_headSize += headRoom;
    }
    m_utf8.feed(bytes);
    // NULs are rare in anything but UTF-16, so they are looked for rather than counted.
    const char* const start = bytes.data();
    const char* const end = start + bytes.size();
    for (const char* p = start; p != end;) {
        const void* found = std::memchr(p, '\0', size_t(end - p));
        if (!found)
            break;
        const char* const nul = static_cast<const char*>(found);
        ++((m_offset + (nul - start)) % 2 == 0 ? m_nulsAtEven : m_nulsAtOdd);
        p = nul + 1;
    }
    m_offset += bytes.size();
}

DetectedEncoding ListEncodingDetector::result() const
{
    DetectedEncoding detected;
    detected.encoding = MarkedEncoding(QByteArrayView(m_head, m_headSize));
    if (detected.encoding == ListEncoding::Utf8WithMark) {
        // The mark itself is a character beyond ASCII, so the check's answer is the rest's.
        detected.validUtf8 = m_utf8.looksLikeUtf8();
        return detected;
    }
    if (detected.encoding != ListEncoding::CodePage)
        return detected;
    // UTF-16 all but never passes for UTF-8 with a character beyond ASCII (a NUL would have to
    // stand nowhere a continuation byte must), so UTF-8 is asked first: a UTF-8 file whose
    // names hold NULs is then never taken for UTF-16.
    if (m_utf8.looksLikeUtf8()) {
        detected.encoding = ListEncoding::Utf8;
        detected.validUtf8 = true;
        return detected;
    }
    const qint64 nuls = m_nulsAtEven + m_nulsAtOdd;
    if (nuls >= 2 && (m_nulsAtEven == 0 || m_nulsAtOdd == 0)) {
        detected.looksLikeUtf16 = true;
        // ASCII in little-endian order has its NUL second.
        detected.likelyOrder = m_nulsAtOdd > 0 ? ListEncoding::Utf16LittleEndian
                                               : ListEncoding::Utf16BigEndian;
    }
    return detected;
}

DetectedEncoding DetectListEncoding(QByteArrayView bytes)
{
    ListEncodingDetector detector;
    detector.feed(bytes);
    return detector.result();
}

QString Utf16WithoutMarkProblem(const DetectedEncoding& detected, const CodePage& codePage)
{
    return QStringLiteral("looks like %1 without a byte-order mark (every other byte is NUL), "
                          "so it is read as %2 and its entries hold NUL characters; save it "
                          "again in UTF-8, or in UTF-16 with a byte-order mark")
        .arg(ListEncodingName(detected.likelyOrder, codePage), codePage.name());
}

} // namespace vialwright
