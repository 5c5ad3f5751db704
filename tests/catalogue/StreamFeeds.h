#pragma once

// How the stream tests feed a TextInStream: whole from memory, or through a reader that hands
// over a few bytes at a time, so that refills fall everywhere in the data.

#include "catalogue/TextStreams.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace streamfeeds {

using vialwright::Text;
using vialwright::TextInStream;

// Where a letter or digit follows a byte escape, the escape is octal (\267 is 0xB7, \032 is
// 0x1A): a hex escape would take the letter or digit in as well.

inline Text Bytes(const char* data, qsizetype size)
{
    return Text(data, size);
}

// How a stream gets its bytes: whole from memory (bufferBytes 0), or from a reader that hands
// over at most `piece` bytes a call into a buffer of bufferBytes, so that the refills fall
// everywhere in the data.
struct Feed
{
    qsizetype bufferBytes = 0;
    qsizetype piece = 0;
};

constexpr Feed Feeds[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 5}};

// A reader of data that hands over at most `piece` bytes a call, and fails with `error` once
// failAfter bytes are handed over; never when failAfter is negative.
inline vialwright::ByteReader PieceReader(const Text& data, qsizetype piece,
                                          qsizetype failAfter = -1,
                                          const QString& error = QString())
{
    return [data, piece, failAfter, error, at = qsizetype(0)](char* out, qint64 maxBytes,
                                                              QString& reason) mutable {
        if (failAfter >= 0 && at >= failAfter) {
            reason = error;
            return qint64(-1);
        }
        qsizetype got = std::min({qsizetype(maxBytes), piece, data.size() - at});
        if (failAfter >= 0)
            got = qMin(got, failAfter - at);
        std::memcpy(out, data.constData() + at, size_t(got));
        at += got;
        return qint64(got);
    };
}

// A stream over data as the feed gives it, failing as PieceReader does.
inline TextInStream Stream(const Text& data, Feed feed, qsizetype failAfter = -1,
                           const QString& error = QString())
{
    if (feed.bufferBytes == 0)
        return TextInStream(data);
    return TextInStream(PieceReader(data, feed.piece, failAfter, error), feed.bufferBytes);
}

inline QByteArray Described(Feed feed)
{
    return "buffer " + QByteArray::number(feed.bufferBytes) + ", pieces of " +
           QByteArray::number(feed.piece);
}

} // namespace streamfeeds
