#pragma once

// Not for the catalogue's users: the one reading of a token, for the list files' bytes and for
// list text, which differ only in how the bytes of a run are decoded.

#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

#include <cstring>
#include <utility>

namespace vialwright {

// Reads the next token into destination (replaced in every case): the bytes up to the next
// whitespace, each run of them as the stream holds it decoded into the token by
// appendRun(run, token), then trimmed of the bytes up to 0x20 at either end. Whether a token
// was found is told by the stream's eof() and fail().
template <typename AppendRun>
void ReadTokenRuns(Text& destination, TextInStream& stream, AppendRun appendRun)
{
    // Room beyond its size that a token read may keep: a little, for no copy of a short one.
    constexpr qsizetype SpareBytes = qsizetype(4) << 10;
    const auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };

    destination.clear();
    if (stream.fail())
        return;
    stream.skipWhitespace();
    // The token comes in runs as large as the stream holds, decoded as they are copied in.
    Text token;
    for (QByteArrayView run = stream.takeTokenBytes(); !run.isEmpty();
         run = stream.takeTokenBytes())
        appendRun(run, token);
    // The whitespace byte that ended the token, or the end of the data, which this reports.
    (void)stream.get();
    if (token.isEmpty())
        stream.setFail();
    if (stream.fail())
        return;

    // Trimmed where it stands: a trimmed copy would hold a long token twice for a moment.
    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && trimmed(token.at(first)))
        ++first;
    while (last > first && trimmed(token.at(last - 1)))
        --last;
    if (first > 0)
        std::memmove(token.data(), token.constData() + first, size_t(last - first));
    token.truncate(last - first);
    // A grown text keeps up to twice its size; what a long entry does not use is given back.
    if (token.capacity() - token.size() > SpareBytes)
        token.squeeze();
    destination = std::move(token);
}

// ReadTokenRuns with each byte decoded on its own: the space mark turned into a space and a
// vertical bar into a line feed.
template <char SpaceMark>
void ReadMarkedToken(Text& destination, TextInStream& stream)
{
    // Two selections rather than a switch: a long token's bytes then decode a register at a time.
    const auto decode = [](char c) { return c == SpaceMark ? ' ' : (c == '|' ? '\n' : c); };
    ReadTokenRuns(destination, stream, [&decode](QByteArrayView run, Text& token) {
        // resize() grows the text in place, where append() may hold a long token twice.
        const qsizetype from = token.size();
        token.resize(from + run.size());
        char* const bytes = token.data() + from;
        for (qsizetype at = 0; at < run.size(); ++at)
            bytes[at] = decode(run[at]);
    });
}

} // namespace vialwright
