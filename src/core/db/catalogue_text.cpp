#include "core/db/catalogue_text.h"

#include "platform/errors.h"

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

} // namespace

bool IsCatalogueReference(const QString& text)
{
    return text.contains(kMark);
}

QString ResolveCatalogueReference(const QString& text)
{
    if (!IsCatalogueReference(text))
        return text;
    try {
        const QString reference = QString(text).remove(kMark.toString());
        if (!reference.contains(','))
            return GetMesaj(Number(reference)).remove('&');
        const int module = Number(reference.section(',', 0, 0));
        return GetModulMesaj(Number(reference.section(',', 1)),
                             module == kGeneralModuleIndex ? kGeneralMessageModule : module)
            .remove('&');
    } catch (const Exception& error) {
        RaiseWarning("Kovrel veri tabanı - dil çevrim hatası \nResource id " + text + "\nConvert error " +
                     error.Message);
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
