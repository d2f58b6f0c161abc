#pragma once

#include <QString>

#include <stdexcept>

namespace tavelmor {

/// A failure of the host that the user can act on: its text says what went wrong and what to do.
class HostError : public std::runtime_error {
public:
    explicit HostError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace tavelmor
