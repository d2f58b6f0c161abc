#pragma once

#include "platform/messages.h"

#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tavelmor {

/// The items of a list, as texts or message numbers: `{510, 511, "Hepsi"}`.
struct Choices : QStringList {
    Choices() = default;
    Choices(std::initializer_list<Caption> captions);
    Choices(QStringList texts);
};

/// The item that a user's text means: a caption, a stored value or "#index". -1 when there is none.
int IndexOfInput(const QStringList& captions, const QStringList& values, const QString& text);

/// Reads "on", "E", "1", "true" and "off", "H", "0", "-1", "false" in any case; nothing for another text.
std::optional<bool> ParseSwitch(const QString& text);

} // namespace tavelmor
