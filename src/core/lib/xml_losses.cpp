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

void XmlLosses::Note(const QString& element)
{
    if (xml_.hasError() && failed_.isEmpty())
        failed_ = element;
}

void XmlLosses::TextElement(const QString& name, const QString& text)
{
    xml_.writeTextElement(name, text);
    Note(name);
}

void XmlLosses::Refuse(const QString& whole) const
{
    if (xml_.hasError())
        throw EKovrelWarning(msg::YazilamayanKarakter.Format(failed_.isEmpty() ? whole : failed_));
}

} // namespace tavelmor
