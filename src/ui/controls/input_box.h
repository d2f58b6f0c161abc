#pragma once

#include "platform/messages.h"
#include "platform/variant.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavelmor {

class Control;

enum TInputType { iString, iInteger, iFloat, iDateTime, iDate, iTime, iCombo };

/// The value, or the start and the end value. A choice from a list is two entries: its index as text, and its text.
using InputValues = QList<Variant>;

struct InputRequest {
    tavelmor::Caption Caption = {};
    TInputType Type = iString;
    /// The label of a single value's edit; none when empty.
    tavelmor::Caption Prompt = {};
    /// A line in red above the edits.
    tavelmor::Caption Warning = {};
    /// The items of `iCombo`.
    QStringList List = {};
    /// Not for `iFloat`. Of `iCombo` the place of the item chosen at first, as text; -1 for none, and empty for the
    /// first.
    QString InitialValue = {};
    /// Shows a lookup button beside a text; the handler leaves its choice in `LookupResultText`.
    std::function<void()> Lookup = {};
    /// False keeps the box open.
    std::function<bool(const InputValues&)> Validate = {};
    /// Asks for a start and an end value.
    bool Multiple = false;
    /// The exit handler of the first text or integer edit.
    std::function<void(Control&)> OnExit = {};
    int MaxLength = 0;
};

/// Asks for a value in a modal box. Empty when the user cancelled; an integer left blank is a null value.
InputValues ShowInputBox(const InputRequest& request);
/// The same for one text.
std::optional<QString> AskText(const Caption& caption, const QString& proposed = {}, int maxLength = 0);

} // namespace tavelmor
