// Result<T>: a value or the user-facing error text that explains why there is none.
//
// The error text is what the page finally shows, so it is owned and kept verbatim; callers that
// add nothing pass it up unchanged with TRY. Result is move-only so an error cannot be silently
// duplicated or dropped on a copy.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvel {

class [[nodiscard]] Error {
public:
    explicit Error(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const& { return m_text; }
    std::string text() && { return std::move(m_text); }

private:
    std::string m_text;
};

template <typename T>
class [[nodiscard]] Result {
    static_assert(!std::is_reference_v<T>, "Result cannot hold a reference");

public:
    using ValueType = T;

    Result(T value) : m_storage(std::in_place_index<0>, std::move(value)) {}
    template <typename U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, Error> && !std::is_same_v<std::decay_t<U>, Result>)
        Result(U&& value)
        : m_storage(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Error error) : m_storage(std::in_place_index<1>, std::move(error)) {}

    Result(Result&&) noexcept = default;
    Result& operator=(Result&&) noexcept = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool is_error() const { return m_storage.index() == 1; }
    explicit operator bool() const { return !is_error(); }

    T& value() & { return std::get<0>(m_storage); }
    const T& value() const& { return std::get<0>(m_storage); }
    T release_value() { return std::move(std::get<0>(m_storage)); }

    const std::string& error() const { return std::get<1>(m_storage).text(); }
    Error release_error() { return std::move(std::get<1>(m_storage)); }

private:
    std::variant<T, Error> m_storage;
};

template <>
class [[nodiscard]] Result<void> {
public:
    using ValueType = void;

    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    Result(Result&&) noexcept = default;
    Result& operator=(Result&&) noexcept = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool is_error() const { return m_failed; }
    explicit operator bool() const { return !m_failed; }

    void release_value() {}
    const std::string& error() const { return m_error.text(); }
    Error release_error() { return std::move(m_error); }

private:
    Error m_error{std::string()};
    bool m_failed = false;
};

[[noreturn]] inline void must_failed(const char* expr, const std::string& text) {
    std::fprintf(stderr, "MUST(%s) failed: %s\n", expr, text.c_str());
    std::abort();
}

}  // namespace quorvel

// TRY(expr): the value of a Result, or return its error from the enclosing function.
// Uses a GNU statement expression (GCC and Clang).
#define TRY(expr)                                       \
    ({                                                  \
        auto _quorvel_try_result = (expr);              \
        if (_quorvel_try_result.is_error())             \
            return _quorvel_try_result.release_error(); \
        _quorvel_try_result.release_value();            \
    })

// MUST(expr): the value of a Result whose failure can only be a bug.
#define MUST(expr)                                                       \
    ({                                                                   \
        auto _quorvel_must_result = (expr);                              \
        if (_quorvel_must_result.is_error())                             \
            ::quorvel::must_failed(#expr, _quorvel_must_result.error()); \
        _quorvel_must_result.release_value();                            \
    })
