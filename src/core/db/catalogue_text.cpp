#include "core/db/catalogue_text.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

constexpr QStringView kMark = u"__@@##__";
/// Stored texts name the general catalogue by its place in the module table.
constexpr int kGeneralModuleIndex = 23;

int Number(const QString& text)
{
    bool valid = false;
    const int number = text.trimmed().toInt(&valid);
    if (!valid)
        throw EConvertError(QString("\"%1\" geçerli bir mesaj numarası değil.").arg(text));
    return number;
}

/// With the mark removed: a message number, or a module's number, a comma and a message number.
QRegularExpressionMatch ReferenceOf(const QString& text)
{
    static const QRegularExpression reference(R"(^\s*(?:(\d{1,9})\s*,)?\s*(-?\d{1,9})\s*$)");
    return reference.match(QString(text).remove(kMark.toString()));
}

} // namespace

bool IsCatalogueReference(const QString& text)
{
    return text.contains(kMark) && ReferenceOf(text).hasMatch();
}

QString ResolveCatalogueReference(const QString& text)
{
    // The mark may also come in what a user typed: a text that names no message of the catalogue is his, and is
    // shown as he typed it, where a warning on each reading of it kept its row from being shown at all.
    if (!IsCatalogueReference(text))
        return text;
    const QRegularExpressionMatch reference = ReferenceOf(text);
    try {
        if (!reference.hasCaptured(1))
            return GetMesaj(Number(reference.captured(2))).remove('&');
        const int module = Number(reference.captured(1));
        return GetModulMesaj(Number(reference.captured(2)),
                             module == kGeneralModuleIndex ? kGeneralMessageModule : module)
            .remove('&');
    } catch (const Exception&) {
        return text;
    }
}

QString ResolveCaptionMessage(const QString& caption, bool withoutAccelerator)
{
    if (!caption.contains('#'))
        return caption;
    QString text = GetMesaj(Number(caption.section('#', 1)));
    return withoutAccelerator ? text.remove('&') : text;
}

} // namespace tavelmor
