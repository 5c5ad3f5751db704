#include "cli/ProgramOutput.h"

#include "catalogue/AtomicSave.h"
#include "catalogue/DeviceWrite.h"
#include "platform/FileCheck.h"

#include <QFile>

#include <utility>

namespace vialwright {

namespace {

// A block this large costs one system call for many lines; a larger one writes no faster.
constexpr qsizetype BlockBytes = qsizetype(64) << 10;

} // namespace

ProgramOutput::ProgramOutput() : m_terminal(m_stream.isTerminal()) {}

ProgramOutput::~ProgramOutput() = default;

bool ProgramOutput::writeTo(const QString& path)
{
    const FileCheck target = CheckFile(path);
    if (target.isRegular() || target.isMissing())
        return saveTo(path);
    // A link to nothing would have its target created, somewhere the user did not name.
    if (target.isUnreadable())
        return refuse(target.reason);
    return openStream(path);
}

bool ProgramOutput::saveTo(const QString& path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!OpenSaveFile(*file))
        return refuse(SaveFileError(*file));
    m_saveFile = std::move(file);
    m_terminal = false;
    return true;
}

bool ProgramOutput::openStream(const QString& path)
{
    // Neither created nor emptied: only what is already there is written to. A named pipe
    // blocks here until a reader opens it, as one piping through it expects.
    if (!m_stream.open(path))
        return refuse(m_stream.errorString());
    m_terminal = m_stream.isTerminal();
    return true;
}

bool ProgramOutput::refuse(QString reason)
{
    m_reason = std::move(reason);
    m_failed = true;
    return false;
}

bool ProgramOutput::write(QByteArrayView utf8)
{
    if (m_failed)
        return false;
    if (m_terminal) {
        m_filtered.resize(0);
        m_filter.append(m_filtered, utf8);
        utf8 = m_filtered;
    }
    if (m_gathered.size() + utf8.size() > BlockBytes && !flush())
        return false;
    // A write of half a block or more is worth a system call of its own, without a copy.
    if (m_gathered.isEmpty() && utf8.size() >= BlockBytes / 2)
        return writeOut(utf8);
    m_gathered.append(utf8);
    return true;
}

bool ProgramOutput::finish()
{
    if (m_terminal && !m_failed) {
        m_filtered.resize(0);
        m_filter.finish(m_filtered);
        m_gathered.append(m_filtered);
    }
    bool good = !m_failed && flush();
    if (m_saveFile) {
        // Without the commit the new file is removed and the old one stays.
        if (good && !m_saveFile->commit())
            good = refuse(SaveFileError(*m_saveFile));
        m_saveFile.reset();
    }
    if (!m_stream.close() && good)
        good = refuse(m_stream.errorString());
    return good;
}

QString ProgramOutput::errorString() const
{
    return m_failed ? m_reason : QString();
}

bool ProgramOutput::flush()
{
    const bool written = writeOut(m_gathered);
    m_gathered.resize(0);
    return written;
}

bool ProgramOutput::writeOut(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    if (m_saveFile) {
        if (WriteEveryByte(*m_saveFile, bytes))
            return true;
        return refuse(SaveFileError(*m_saveFile));
    }
    return m_stream.write(bytes) || refuse(m_stream.errorString());
}

} // namespace vialwright
