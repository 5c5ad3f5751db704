#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

namespace vialwright {

// Room for the decimal text of any qint64, sign included.
inline constexpr int DecimalRoom = 20;

// Writes value as plain decimal so that it ends just before `end`; returns where it starts.
char* PutDecimalBackwards(char* end, qint64 value);

// Bytes the plain decimal text of value takes.
[[nodiscard]] qsizetype DecimalWidth(qint64 value);

// The number of the current line as decimal text, counted up in place: lines are numbered one
// after another, so each costs one increment rather than a division per digit.
class LineNumber
{
public:
    // Bytes kept readable after the digits, for a writer that copies in fixed-size blocks.
    static constexpr qsizetype Slack = 64;

    // first is at least 1, and so is every number the counter reaches.
    explicit LineNumber(qint64 first)
        : m_start(PutDecimalBackwards(m_digits.data() + DecimalRoom, first))
    {
    }
    LineNumber(const LineNumber&) = delete;
    LineNumber& operator=(const LineNumber&) = delete;

    [[nodiscard]] const char* data() const { return m_start; }
    [[nodiscard]] qsizetype size() const { return m_digits.data() + DecimalRoom - m_start; }
    [[nodiscard]] QByteArrayView view() const { return {data(), size()}; }

    void increment()
    {
        char* p = m_digits.data() + DecimalRoom;
        while (p != m_start && *(p - 1) == '9')
            *--p = '0';
        if (p == m_start)
            *--m_start = '1';
        else
            ++*(p - 1);
    }

private:
    std::array<char, DecimalRoom + Slack> m_digits{};
    char* m_start;
};

} // namespace vialwright
