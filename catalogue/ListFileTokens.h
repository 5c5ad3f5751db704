#pragma once

#include "catalogue/ListDecoding.h"
#include "catalogue/ListEncoding.h"
#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

#include <memory>
#include <optional>

namespace vialwright {

// The tokens of a list file in whatever encoding it is in, as UTF-8 texts, by the rules of the
// token reader. An 8-bit file goes through the 8-bit token reader exactly as before, and each
// token's bytes are then decoded one by one in the code page; a file in UTF-8 or UTF-16 is
// decoded to list text first, and its tokens read from that.
//
// A byte-order mark tells the encoding at once, and so does a file that ends within its first
// piece, looked at whole before its first token. A longer file without a mark is read in the
// encoding its first piece suggests and looked at whole as it goes; where that was wrong
// (UTF-8 whose first character beyond ASCII comes late, or a first piece of UTF-8 in an 8-bit
// file), rereadIn() says so, and the file must be read again, through the second constructor.
class ListFileTokens
{
public:
    static constexpr qsizetype FirstPieceBytes = qsizetype(64) << 10;

    ListFileTokens(ByteReader file, const CodePage& codePage);
    // A file whose encoding is known: the second reading after rereadIn().
    ListFileTokens(ByteReader file, const DetectedEncoding& known, const CodePage& codePage);
    // An 8-bit file already open as a stream.
    ListFileTokens(TextInStream eightBit, const CodePage& codePage);

    // The stream the tokens come from: its conditions, lines and integer fields are the file's.
    [[nodiscard]] TextInStream& stream() { return m_stream; }
    // As ReadToken: destination is replaced, and the stream's conditions tell whether a token
    // was found.
    void readToken(Text& destination);
    // The token that bytes peeked from the stream (TextInStream::peekToken) are read as.
    [[nodiscard]] Text tokenOf(const QByteArray& peeked) const;

    // Once the reading is done: reads what the stream left to its end, and gives the encoding
    // to read the file again in when it was read in another one.
    [[nodiscard]] std::optional<DetectedEncoding> rereadIn();
    // The file's encoding; for a long file without a mark, final after rereadIn().
    [[nodiscard]] DetectedEncoding detected() const;

private:
    void openFirstPiece(ByteReader file);
    // Whether the stream holds the file's own bytes, 8-bit text, rather than list text.
    [[nodiscard]] bool eightBit() const { return m_detected.encoding == ListEncoding::CodePage; }

    CodePageUtf8 m_codePage;
    CodePage m_page;
    DetectedEncoding m_detected; // for a long file without a mark, the guess it is read in
    // Fed as a long file without a mark is read.
    std::shared_ptr<ListEncodingDetector> m_detector;
    TextInStream m_stream;
};

} // namespace vialwright
