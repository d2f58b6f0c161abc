/*
 * Remembers which text first made an XML stream writer raise its error flag, and turns that flag
 * into a warning for the user when asked.
 */
#include "core/lib/xml_losses.h"

#include "platform/errors.h"

#include <QXmlStreamWriter>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YazilamayanKarakter{9748};
} // namespace msg

} // namespace

XmlLosses::XmlLosses(QXmlStreamWriter& xml) : xml_(xml) {}

void XmlLosses::Note(const QString& source)
{
    // The flag stays up once raised, so only the first source noted after it is kept; an empty one
    // leaves the place open for the next.
    if (xml_.hasError() && failed_.isEmpty())
        failed_ = source;
}

void XmlLosses::TextElement(const QString& name, const QString& text, const QString& source)
{
    xml_.writeTextElement(name, text);
    Note(source.isEmpty() ? name : source);
}

bool XmlLosses::Lost() const
{
    return xml_.hasError();
}

void XmlLosses::Refuse(const QString& whole, const Place& place) const
{
    if (!xml_.hasError())
        return;
    const QString source = failed_.isEmpty() ? whole : failed_;
    throw EKovrelWarning(msg::YazilamayanKarakter.Format(place ? place(source) : source));
}

} // namespace tavelmor
