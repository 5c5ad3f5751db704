#pragma once

// Not for the catalogue's users: how ListFolder and the types reading read one list file, open
// to the fuzzer and the tests.

#include "catalogue/Catalogue.h"
#include "catalogue/FileState.h"
#include "catalogue/ListEncoding.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/LoadReport.h"
#include "catalogue/TextStreams.h"
#include "platform/CodePage.h"

#include <QString>

#include <functional>

namespace vialwright {

// The bytes of the list file at path, named file in findings. Only a regular file of at most
// ListFileByteLimit bytes is read; a file that is not there at all gives the bytes of its
// built-in list (noted in the report), anything else a finding and no reader. The bytes read
// from the file also go to state where it is given; it must outlive the reading.
[[nodiscard]] ByteReader OpenListBytes(const QString& path, const QString& file,
                                       LoadReport& report, FileStateReader* state = nullptr);

// Reads list k from its file's bytes with read(tokens), in whatever encoding the file is in;
// reopen gives the bytes again for a file that must be read twice (ListFileTokens), and what
// the first reading put in the list and the report is then dropped. An 8-bit file is read in
// codePage. A file that looks like UTF-16 without a byte-order mark gets a finding.
// Gives the encoding the file was read in.
DetectedEncoding ReadListFile(Catalogue& catalogue, int list, ByteReader bytes,
                              const std::function<ByteReader()>& reopen,
                              const std::function<void(ListFileTokens& tokens)>& read,
                              const QString& file, LoadReport& report, const CodePage& codePage);

// Reads one attribute list from its file's bytes into list k, as LoadCatalogue does, each
// entry as UTF-8 (ReadListFile).
DetectedEncoding ReadAttributeFile(Catalogue& catalogue, int list, ByteReader bytes,
                       const std::function<ByteReader()>& reopen, const QString& file,
                       LoadReport& report, const CodePage& codePage = CodePage());

// Reads one attribute list from a stream of an 8-bit file in Windows-1252 into list k.
// A stream that fails with a readError() leaves the list as it was, and that reason is then
// the one finding about the file.
void ReadAttributeList(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
                       LoadReport& report);

// A file that could not be read to its end gives nothing: takes list k back to the count it
// had before the read and puts the stream's read error in place of the findings made since.
void DropPartialRead(Catalogue& catalogue, int list, qint32 from, qsizetype findingsBefore,
                     const TextInStream& stream, const QString& file, LoadReport& report);

} // namespace vialwright
