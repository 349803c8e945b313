// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Handlers.h"

#include "widgets/ErrorBoxes.h"

#include "core/Errors.h"

#include <QString>

#include <exception>

namespace movira {

void HandleException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            // Silent by design.
        } catch (const std::exception& e) {
            ShowDefaultErrorBox(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowDefaultErrorBox(QStringLiteral("Error desconocido"));
        }
    } catch (...) {
        // Showing the box itself failed; nothing sensible is left to do.
    }
}

} // namespace movira
