#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace vialwright {

// How a free function that can fail says so: its value, or why it failed (std::expected's
// shape, which this language version lacks). Objects doing I/O say it instead as a
// [[nodiscard]] bool with errorString(), as QIODevice does.

template <typename E>
struct Unexpected
{
    E error;
};

template <typename E>
Unexpected(E) -> Unexpected<E>;

template <typename T, typename E = QString>
class [[nodiscard]] Expected
{
public:
    Expected(T value) : m_value(std::move(value)) {}
    template <typename F>
    Expected(Unexpected<F> failure) : m_error(std::move(failure.error))
    {
    }

    [[nodiscard]] bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const T& value() const { return *m_value; }
    [[nodiscard]] T& value() { return *m_value; }
    [[nodiscard]] const T& operator*() const { return *m_value; }
    [[nodiscard]] const T* operator->() const { return &*m_value; }
    // Empty (default) while there is a value.
    [[nodiscard]] const E& error() const { return m_error; }

private:
    std::optional<T> m_value;
    E m_error{};
};

// Nothing to give but success.
template <typename E>
class [[nodiscard]] Expected<void, E>
{
public:
    Expected() = default;
    template <typename F>
    Expected(Unexpected<F> failure) : m_failed(true), m_error(std::move(failure.error))
    {
    }

    [[nodiscard]] bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const E& error() const { return m_error; }

private:
    bool m_failed = false;
    E m_error{};
};

} // namespace vialwright
