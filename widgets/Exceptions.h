#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

namespace vialwright {

// The error classes the handlers and the widgets raise. An error leaves the rest of its handler
// undone and is shown by the error display; the program goes on.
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

} // namespace vialwright
