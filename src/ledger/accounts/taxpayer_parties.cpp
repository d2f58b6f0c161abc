#include "ledger/accounts/taxpayer_parties.h"

#include "core/db/rows.h"
#include "core/lib/xml_losses.h"

#include <QXmlStreamWriter>

namespace tavelmor {

void WriteTaxpayerParty(QXmlStreamWriter& xml, XmlLosses& losses, const TaxpayerParty& party, const DbRow& identities)
{
    const auto value = [&](const QString& column) { return identities[party.prefix + column].AsString(); };
    xml.writeStartElement(party.element);
    if (party.element == "hsv")
        xml.writeAttribute("sifat", identities["HSVTIPI"].AsString() == "T" ? "temsilci" : "kendisi");
    losses.TextElement("vergiNo", value("VERGINUMARASI"));
    losses.TextElement("soyadi", value("SOYADI"));
    losses.TextElement("adi", value("ADI"));
    losses.TextElement("tcKimlikNo", value("TCKIMLIKNO"));
    losses.TextElement("ticSicilNo", value(party.registry));
    losses.TextElement("eposta", value("EPOSTA"));
    losses.TextElement("alanKodu", value("ALANKOD"));
    if (!value("TELNO").trimmed().isEmpty())
        losses.TextElement("telNo", value("TELNO"));
    xml.writeEndElement();
}

} // namespace tavelmor
