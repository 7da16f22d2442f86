#pragma once
// The money model treats misuse by its callers (a missing operand, taking away money that is
// not there) as a programming error and raises; nothing here is logged and swallowed.
#include <stdexcept>
#include <string>

namespace Money {

// A required breakdown was missing. `ParamName()` names the parameter where one is known
// (the copy from a pointer names "other"); the operators carry their own fixed text instead.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}

    // The error for a missing parameter, in the usual "Value cannot be null." form.
    static ArgumentNullError ForParameter(const std::string& paramName) {
        return ArgumentNullError("Value cannot be null. (Parameter '" + paramName + "')",
                                 paramName);
    }

    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// An operation that the operands' content does not allow (subtracting more than is held).
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Money
