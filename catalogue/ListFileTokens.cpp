#include "catalogue/ListFileTokens.h"

#include "catalogue/ListToken.h"

#include <cstring>

namespace vialwright {

namespace {

// Hands over the bytes in memory first, then what the rest of the file gives.
[[nodiscard]] ByteReader Prepended(QByteArray head, ByteReader rest)
{
    return [head = std::move(head), rest = std::move(rest), at = qsizetype(0)](
               char* data, qint64 maxBytes, QString& error) mutable -> qint64 {
        if (at < head.size()) {
            const qsizetype given = qMin(qsizetype(maxBytes), head.size() - at);
            std::memcpy(data, head.constData() + at, size_t(given));
            at += given;
            if (at == head.size())
                head = QByteArray();
            return qint64(given);
        }
        return rest ? rest(data, maxBytes, error) : 0;
    };
}

[[nodiscard]] ByteReader Failed(QString reason)
{
    return [reason = std::move(reason)](char*, qint64, QString& error) {
        error = reason;
        return qint64(-1);
    };
}

// The file's bytes, each piece shown to the detector on its way.
[[nodiscard]] ByteReader Watched(ByteReader file, std::shared_ptr<ListEncodingDetector> detector)
{
    return [file = std::move(file), detector = std::move(detector)](
               char* data, qint64 maxBytes, QString& error) {
        const qint64 got = file(data, maxBytes, error);
        if (got > 0)
            detector->feed(QByteArrayView(data, qsizetype(got)));
        return got;
    };
}

// A stream to be replaced before anything reads it.
[[nodiscard]] TextInStream Unread()
{
    return TextInStream(QByteArray());
}

} // namespace

ListFileTokens::ListFileTokens(ByteReader file, const CodePage& codePage)
    : m_codePage(codePage), m_page(codePage), m_stream(Unread())
{
    openFirstPiece(std::move(file));
}

ListFileTokens::ListFileTokens(ByteReader file, const DetectedEncoding& known,
                               const CodePage& codePage)
    : m_codePage(codePage), m_page(codePage), m_eightBit(known.encoding == ListEncoding::CodePage),
      m_detected(known),
      m_stream(m_eightBit ? TextInStream(std::move(file))
                          : TextInStream(DecodingReader(std::move(file), known, codePage)))
{
}

void ListFileTokens::openFirstPiece(ByteReader file)
{
    QByteArray piece(FirstPieceBytes, Qt::Uninitialized);
    qsizetype size = 0;
    bool ended = false;
    QString error;
    while (size < piece.size()) {
        const qint64 got = file(piece.data() + size, piece.size() - size, error);
        if (got < 0) {
            m_stream = TextInStream(Failed(error));
            return;
        }
        if (got == 0) {
            ended = true;
            break;
        }
        size += qsizetype(got);
    }
    piece.truncate(size);
    const bool marked = DetectListEncoding(piece.first(qMin(size, qsizetype(3)))).encoding !=
                        ListEncoding::CodePage;
    if (ended || marked) {
        // The whole file is here, or its mark tells all.
        m_detected = DetectListEncoding(piece);
        // What follows the first piece of a marked file is taken on trust only when it is here.
        m_detected.validUtf8 = m_detected.validUtf8 && ended;
        m_eightBit = m_detected.encoding == ListEncoding::CodePage;
        if (ended) {
            m_stream = TextInStream(m_eightBit ? std::move(piece)
                                               : DecodeListFile(piece, m_page).text);
            return;
        }
        m_stream = TextInStream(
            DecodingReader(Prepended(std::move(piece), std::move(file)), m_detected, m_page));
        return;
    }
    m_detector = std::make_shared<ListEncodingDetector>();
    m_detector->feed(piece);
    m_stream = TextInStream(Prepended(std::move(piece), Watched(std::move(file), m_detector)));
}

void ListFileTokens::readToken(Text& destination)
{
    if (!m_eightBit) {
        ReadListToken(destination, m_stream);
        return;
    }
    ReadCodePageToken(destination, m_stream, m_codePage);
}

bool ListFileTokens::rereadAsUtf8()
{
    if (!m_detector)
        return false;
    while (!m_stream.fail() && !m_stream.eof()) {
        m_stream.skipWhitespace();
        while (!m_stream.takeTokenBytes().isEmpty()) {
        }
        (void)m_stream.get();
    }
    return m_stream.readError().isEmpty() && m_detector->result().encoding == ListEncoding::Utf8;
}

DetectedEncoding ListFileTokens::detected() const
{
    return m_detector ? m_detector->result() : m_detected;
}

} // namespace vialwright
