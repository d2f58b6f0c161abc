/*
 * Builds item lists from captions and reads a text as an item index or an on/off state.
 */
#include "ui/controls/choices.h"

#include "platform/turkish_text.h"
#include "platform/widgets/component.h"

namespace tavelmor {

Choices::Choices(std::initializer_list<Caption> captions)
{
    for (const Caption& caption : captions)
        append(caption.Text());
}

Choices::Choices(QStringList texts) : QStringList(std::move(texts)) {}

int IndexOfInput(const QStringList& captions, const QStringList& values, const QString& text)
{
    // A caption wins over a stored value: with captions "H", "E" and values "E", "H", the text "E"
    // goes on to IndexOfChoice instead of giving 0.
    if (const qsizetype index = values.indexOf(text); index >= 0 && index < captions.size() && !captions.contains(text))
        return int(index);
    return IndexOfChoice(captions, text);
}

std::optional<bool> ParseSwitch(const QString& text)
{
    const QString word = AsciiLower(text.trimmed());
    if (QStringList{"on", "e", "1", "true"}.contains(word))
        return true;
    if (QStringList{"off", "h", "0", "-1", "false"}.contains(word))
        return false;
    return std::nullopt;
}

} // namespace tavelmor
