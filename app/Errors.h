#pragma once

#include <QString>

#include <exception>

namespace vialwright {

// The error classes the handlers raise. An error leaves the rest of its handler undone and is
// shown by the error display; the program goes on.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// Raises EConvertError "'<text>' is not a valid integer value".
[[noreturn]] void RaiseConvertError(const QString& text);

// The integer conversion of a typed text: raises EConvertError
// "'<text>' is not a valid integer value" for anything it refuses.
[[nodiscard]] qint32 StrToInt(const QString& text);

} // namespace vialwright
