// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of error that the computations raise. Handlers let them escape;
// the handler guard (widgets/Handlers.h) catches them and shows the default
// error box, except for EAbort, which only abandons the operation.
// Messages are UTF-8 and are shown to the user as they stand.

#include <stdexcept>
#include <string>

namespace movira {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An arithmetic result that does not fit where it has to go.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Operación inválida de punto flotante") { }
};

// A year, month and day that do not make a date of years 1 to 9999.
class EDateEncodeError : public Exception {
public:
    EDateEncodeError() : Exception("Argumento inválido para codificación de fecha") { }
};

// Raised only to abandon an operation: nobody is told.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") { }
};

} // namespace movira
