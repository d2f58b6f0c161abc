#include "declarations/provisional/provisional_firms.h"

#include "core/lib/text_helpers.h"

namespace tavelmor {
namespace {

/// Only the letters a to z are folded: "İŞLETME HESABI ESASI" is no method of the list.
QString AsciiLower(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return folded;
}

} // namespace

QList<FirmaGirisi> FirmaGirisleri(const QList<FirmaSatiri>& firmalar, const QList<QStringList>& yontemler)
{
    QList<FirmaGirisi> girisler;
    for (const FirmaSatiri& girilen : firmalar) {
        // A cell is read without the blanks and control characters around it, so a blank number or title is none.
        const FirmaSatiri firma{TrimBlanksAndControls(girilen.vkn), TrimBlanksAndControls(girilen.unvan),
                                TrimBlanksAndControls(girilen.tespitSekli)};
        if (firma.vkn.isEmpty() || firma.unvan.isEmpty())
            continue;
        QString suffix;
        bool isletmeHesabi = false;
        for (qsizetype index = 0; index < yontemler.size(); ++index) {
            if (AsciiLower(firma.tespitSekli) == AsciiLower(yontemler[index].value(0))) {
                suffix = yontemler[index].value(2);
                isletmeHesabi = index == 0;
            }
        }
        girisler.append({firma.vkn + "-" + firma.unvan + suffix, isletmeHesabi});
    }
    return girisler;
}

} // namespace tavelmor
