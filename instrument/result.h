// Results of the generator's commands: a value, or an error made of a code, a place and a detail.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace instrument {

enum class Code {
    Argument,      // an argument out of range or not finite: nothing sent
    Transfer,      // the VISA layer failed (status): timeout, lost link, no session
    NoWaveData,    // a store's reply held no complete waveform
    NotFinite,     // a reply held a number that is not finite
    NotGenerator   // the resource opened, but no RQ7310 or RQ7320 answered
};

struct Error {
    Code code = Code::Transfer;
    int place = 0;        // Argument: the argument's position, 1 for the first
    std::string detail;   // the argument's name, or the command or resource concerned
    int status = 0;       // Transfer: the VISA status (< 0)
};

// The negative status the driver's free functions have always returned for an error:
// -place for an argument, the VISA status for a transfer, -20 no waveform data, -21 not finite.
int legacyStatus(const Error& e);

template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : e_(std::move(error)) {}
    bool ok() const { return !e_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *e_; }

private:
    std::optional<Error> e_;
};

using Status = Result<void>;

inline Error argumentError(int place, std::string detail) { return Error{Code::Argument, place, std::move(detail), 0}; }
inline Error transferError(int status, std::string detail) {
    return Error{Code::Transfer, 0, std::move(detail), status};
}

}   // namespace instrument
