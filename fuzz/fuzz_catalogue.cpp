// Feeds arbitrary bytes to everything that reads list files, and checks what must always
// hold: reading ends, counts stay within the lists, texts come back trimmed, and what the
// catalogue writes reads back as itself.
#include "catalogue/Ansi.h"
#include "catalogue/IntegerText.h"
#include "catalogue/ListFileBytes.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesReading.h"
#include "catalogue/TypesWriting.h"
#include "catalogue/Utf8Check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vialwright;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

[[nodiscard]] bool Trimmed(const Text& text)
{
    return text.isEmpty() || (static_cast<unsigned char>(text.front()) > 0x20 &&
                              static_cast<unsigned char>(text.back()) > 0x20);
}

void FuzzTokens(const Text& bytes)
{
    TextInStream in(bytes);
    // Every token takes at least one byte, so a reader that makes no progress is caught.
    for (qsizetype reads = 0; reads <= bytes.size() + 1; ++reads) {
        Text token;
        ReadToken(token, in);
        Check(Trimmed(token));
        Check(!token.contains('\r'));
        if (in.fail()) {
            Check(in.eof() && token.isEmpty());
            return;
        }
        TextOutStream out;
        WriteToken(token, out, reads % 2 == 0);
        TextInStream again(out.bytes());
        Text back;
        ReadToken(back, again);
        Check(back == token);
        if (in.eof())
            return;
    }
    Check(false);
}

void FuzzAttributes(const Text& bytes)
{
    Catalogue catalogue;
    LoadReport report;
    TextInStream in(bytes);
    ReadAttributeList(catalogue, ColorList, in, QStringLiteral("Colors.pot"), report);
    const int count = catalogue.Counts[ColorList];
    Check(count >= 0 && count <= ListCapacity);
    Check(report.findings.size() <= 1);
    if (count < ListCapacity)
        Check(catalogue.Lists[ColorList][count].isEmpty());

    for (int i = 0; i < count; ++i)
        Check(Trimmed(catalogue.Lists[ColorList][i]));
    // Every entry read from Windows-1252 goes back into it.
    const EncodedTypesFile written = EncodeListFile(catalogue, ColorList);
    Check(written.firstUnheld < 0);
    Catalogue reread;
    LoadReport rereadReport;
    TextInStream again(written.bytes);
    ReadAttributeList(reread, ColorList, again, QStringLiteral("Colors.pot"), rereadReport);
    Check(rereadReport.clean());
    Check(reread.Counts[ColorList] == count);
    Check(reread.Lists[ColorList] == catalogue.Lists[ColorList]);
}

void FuzzTypes(const Text& bytes)
{
    Catalogue catalogue;
    LoadReport report;
    TextInStream in(bytes);
    const bool inFull = ReadTypesList(catalogue, in, QStringLiteral("Types.pot"), report);
    const int count = catalogue.Counts[TypeList];
    Check(count >= 0 && count <= ListCapacity);
    // Only a weight running into the next name is a finding that leaves the file read in full.
    Check(inFull || !report.clean());
    // At most a wrong header, one weight running into a name per type, and one reason why
    // reading stopped.
    Check(report.findings.size() <= 2 + count);

    // Saving and loading again changes nothing, and a second save gives the same bytes.
    const Text saved = TypesFileBytes(catalogue);
    Catalogue reread;
    LoadReport rereadReport;
    TextInStream again(saved);
    Check(ReadTypesList(reread, again, QStringLiteral("Types.pot"), rereadReport));
    Check(reread.Counts[TypeList] == count);
    for (int i = 0; i < count; ++i) {
        Check(reread.Lists[TypeList][i] == catalogue.Lists[TypeList][i]);
        Check(reread.Weights[i] == catalogue.Weights[i]);
    }
    Check(TypesFileBytes(reread) == saved);
}

// Reading through a small buffer, filled a few bytes at a time, must find just the same.
void FuzzBuffering(const Text& bytes)
{
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 7;
    TextInStream buffered(
        [&bytes, piece, at = qsizetype(0)](char* data, qint64 maxBytes, QString&) mutable {
            const qsizetype got = std::min({qsizetype(maxBytes), piece, bytes.size() - at});
            std::memcpy(data, bytes.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        },
        piece + 1);
    TextInStream whole(bytes);
    Catalogue first;
    Catalogue second;
    LoadReport firstReport;
    LoadReport secondReport;
    const QString file = QStringLiteral("Types.pot");
    Check(ReadTypesList(first, whole, file, firstReport) ==
          ReadTypesList(second, buffered, file, secondReport));
    Check(first.Counts == second.Counts && first.Lists == second.Lists &&
          first.Weights == second.Weights);
    Check(firstReport.findings.size() == secondReport.findings.size());
    for (qsizetype i = 0; i < firstReport.findings.size(); ++i) {
        Check(firstReport.findings[i].line == secondReport.findings[i].line);
        Check(firstReport.findings[i].problem == secondReport.findings[i].problem);
    }
}

// The verdict on UTF-8 does not depend on how the file is cut into reads.
void FuzzUtf8(const Text& bytes)
{
    Utf8Check whole;
    whole.feed(bytes);
    Utf8Check pieces;
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes.front()) % 5;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    Check(whole.looksLikeUtf8() == pieces.looksLikeUtf8());
    Check(whole.firstLine() == pieces.firstLine());
    if (whole.looksLikeUtf8())
        Check(std::any_of(bytes.begin(), bytes.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

void FuzzConversions(const Text& bytes)
{
    if (const auto value = TextToInteger(bytes)) {
        Check(IsNumber(bytes));
        Check(TextToInteger(IntegerToText(*value)) == value);
    }
    Check(EncodeAnsi(DecodeAnsi(bytes)) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzTokens(bytes);
    FuzzAttributes(bytes);
    FuzzTypes(bytes);
    FuzzBuffering(bytes);
    FuzzUtf8(bytes);
    FuzzConversions(bytes);
    return 0;
}
