/*
 * Writes one party as an XML element whose child texts come from the columns under its prefix:
 * with the prefix "M", "ADI" is read from MADI.
 */
#include "ledger/accounts/taxpayer_parties.h"

#include "core/db/rows.h"
#include "core/lib/xml_losses.h"

#include <QXmlStreamWriter>

namespace tavelmor {

void WriteTaxpayerParty(QXmlStreamWriter& xml, XmlLosses& losses, const TaxpayerParty& party, const DbRow& identities)
{
    const auto column = [&](const QString& name) { return party.prefix + name; };
    const auto value = [&](const QString& name) { return identities[column(name)].AsString(); };
    // Each text is noted under its column, by which the window names the field where it is typed.
    const auto text = [&](const QString& element, const QString& name) {
        losses.TextElement(element, value(name), column(name));
    };
    xml.writeStartElement(party.element);
    // QXmlStreamWriter takes attributes only while the start tag is open, so this comes before the
    // first child. HSVTIPI is read without the prefix, and a value other than "T" gives "kendisi".
    if (party.element == "hsv")
        xml.writeAttribute("sifat", identities["HSVTIPI"].AsString() == "T" ? "temsilci" : "kendisi");
    text("vergiNo", "VERGINUMARASI");
    text("soyadi", "SOYADI");
    text("adi", "ADI");
    text("tcKimlikNo", "TCKIMLIKNO");
    text("ticSicilNo", party.registry);
    text("eposta", "EPOSTA");
    text("alanKodu", "ALANKOD");
    // A number of blanks alone counts as none.
    if (!value("TELNO").trimmed().isEmpty())
        text("telNo", "TELNO");
    xml.writeEndElement();
}

} // namespace tavelmor
