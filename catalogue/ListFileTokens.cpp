/*
 * Opens a list file as a token stream, settling on raw 8-bit bytes or decoded list text before the
 * first token is read. When the encoding is not known, it is detected from the first piece, which
 * is then put back ahead of the rest. For a long file without a mark, a detector shared with the
 * stream's reader sees later bytes as tokens pull them in. So the tokens are read first, and
 * rereadIn() then drains the stream and compares the full finding with the guess.
 */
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
        // The call that uses up the head gives just what was left of it; at then lies past the
        // emptied head, so later calls go to rest.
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

// eightBit() reads m_detected, which is declared, and so initialised, before m_stream. With no
// detector set, rereadIn() asks for no third reading.
ListFileTokens::ListFileTokens(ByteReader file, const DetectedEncoding& known,
                               const CodePage& codePage)
    : m_codePage(codePage), m_page(codePage), m_detected(known),
      m_stream(eightBit() ? TextInStream(std::move(file))
                          : TextInStream(DecodingReader(std::move(file), known, codePage)))
{
}

ListFileTokens::ListFileTokens(TextInStream eightBit, const CodePage& codePage)
    : m_codePage(codePage), m_page(codePage), m_stream(std::move(eightBit))
{
}

void ListFileTokens::openFirstPiece(ByteReader file)
{
    QByteArray piece(FirstPieceBytes, Qt::Uninitialized);
    qsizetype size = 0;
    bool ended = false;
    QString error;
    // The reader may give less than asked, so it is called until the piece is full or the file
    // ends. A file of exactly 65536 bytes fills the piece without meeting its end and is treated
    // as a long one.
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
    // A character cut by the end of the piece is left out of the guess: after a last byte C3, its
    // second byte is still to come.
    m_detected = DetectListEncoding(ended ? QByteArrayView(piece)
                                          : QByteArrayView(piece).chopped(IncompleteUtf8Tail(piece)));
    if (ended) {
        // The whole file is here.
        if (eightBit()) {
            m_stream = TextInStream(std::move(piece));
            return;
        }
        ListDecoder decoder(m_detected, m_page);
        QByteArray text;
        decoder.decode(piece, text);
        decoder.finish(text);
        m_stream = TextInStream(std::move(text));
        return;
    }
    ByteReader bytes;
    if (!ByteOrderMark(m_detected.encoding).isEmpty()) {
        // The mark tells all, but what follows the first piece is not known to be sound.
        m_detected.validUtf8 = false;
        bytes = Prepended(std::move(piece), std::move(file));
    } else {
        // A guess, taken as sound: what turns out otherwise is read again.
        m_detector = std::make_shared<ListEncodingDetector>();
        // Fed the whole piece, cut character included, before it is moved away: Watched shows the
        // detector just what follows.
        m_detector->feed(piece);
        bytes = Prepended(std::move(piece), Watched(std::move(file), m_detector));
    }
    m_stream = eightBit() ? TextInStream(std::move(bytes))
                          : TextInStream(DecodingReader(std::move(bytes), m_detected, m_page));
}

void ListFileTokens::readToken(Text& destination)
{
    if (!eightBit()) {
        ReadListToken(destination, m_stream);
        return;
    }
    ReadCodePageToken(destination, m_stream, m_codePage);
}

Text ListFileTokens::tokenOf(const QByteArray& peeked) const
{
    // A separate stream over the peeked bytes leaves m_stream where it is.
    TextInStream stream{QByteArray(peeked)};
    Text token;
    if (eightBit())
        ReadCodePageToken(token, stream, m_codePage);
    else
        ReadListToken(token, stream);
    return token;
}

std::optional<DetectedEncoding> ListFileTokens::rereadIn()
{
    if (!m_detector)
        return std::nullopt;
    // Draining pulls the remaining bytes past the detector; get() steps over what stopped the
    // token, so each round moves on.
    while (!m_stream.fail() && !m_stream.eof()) {
        m_stream.skipWhitespace();
        while (!m_stream.takeTokenBytes().isEmpty()) {
        }
        (void)m_stream.get();
    }
    const DetectedEncoding found = m_detector->result();
    // After a read error the detector has seen just part of the file, so its finding is dropped.
    // An ASCII first piece is guessed as 8-bit; a later C3 A9 in otherwise valid UTF-8 gives Utf8
    // here.
    if (!m_stream.readError().isEmpty() || found.encoding == m_detected.encoding)
        return std::nullopt;
    return found;
}

DetectedEncoding ListFileTokens::detected() const
{
    return m_detector ? m_detector->result() : m_detected;
}

} // namespace vialwright
