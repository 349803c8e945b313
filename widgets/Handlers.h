// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every handler bound to a control's event runs through Guarded: an exception
// that leaves the handler is caught there, before it can reach Qt's event
// loop, and shown in the default error box (nothing for EAbort). The handler
// ends where the error arose; what it changed before stays changed.

#include <exception>
#include <type_traits>
#include <utility>

namespace movira {

// Shows the exception the way the default error box does.
void HandleException(std::exception_ptr error) noexcept;

// Runs f; any exception goes to HandleException. Answers false when one did.
template <class F> bool RunGuarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

// Wraps a handler for connect(): the result takes the signal's arguments
// and passes them on when the handler wants them.
template <class F> auto Guarded(F f)
{
    return [f = std::move(f)](auto&&... args) mutable {
        RunGuarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

// A member function of receiver as the handler, the way a slot is named:
// connect(CalcIMCBtn, &QPushButton::clicked, this,
//         Guarded(this, &TImcPage::CalcIMCBtnClick));
// It takes the signal's arguments, or none.
template <class T, class... Args> auto Guarded(T* receiver, void (T::*handler)(Args...))
{
    return Guarded([receiver, handler](Args... args) { (receiver->*handler)(args...); });
}

} // namespace movira
