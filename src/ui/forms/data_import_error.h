#pragma once

#include "platform/errors.h"

namespace tavelmor {

/// A value that a window's control did not take.
struct EDataImportException : Exception {
    EDataImportException(const QString& message, const QString& controlName)
        : Exception(QString(message + " Controlname = " + controlName)), ControlName(controlName)
    {
    }

    QString ControlName;
};

} // namespace tavelmor
