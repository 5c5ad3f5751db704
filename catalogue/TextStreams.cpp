#include "TextStreams.h"

namespace vialwright {

TextInStream::TextInStream(QByteArray bytes) : m_data(std::move(bytes)) {}
TextInStream TextInStream::openFile(const QString&) { return TextInStream(); }
int TextInStream::get() { m_eof = true; return -1; }
int TextInStream::peek() { return -1; }
bool TextInStream::readInteger(qint32&) { m_fail = true; return false; }
void TextInStream::skipCarriageReturns() {}

void TextOutStream::put(char c) { m_bytes.append(c); }
void TextOutStream::write(QByteArrayView bytes) { m_bytes.append(bytes); }
void TextOutStream::writeInteger(qint32 value) { m_bytes.append(QByteArray::number(value)); }

} // namespace vialwright
