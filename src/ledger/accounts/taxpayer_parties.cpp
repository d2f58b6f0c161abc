#include "ledger/accounts/taxpayer_parties.h"

#include "core/db/rows.h"

#include <QXmlStreamWriter>

namespace tavelmor {

void WriteTaxpayerParty(QXmlStreamWriter& xml, const TaxpayerParty& party, const DbRow& identities)
{
    const auto value = [&](const QString& column) { return identities[party.prefix + column].AsString(); };
    xml.writeStartElement(party.element);
    if (party.element == "hsv")
        xml.writeAttribute("sifat", identities["HSVTIPI"].AsString() == "T" ? "temsilci" : "kendisi");
    xml.writeTextElement("vergiNo", value("VERGINUMARASI"));
    xml.writeTextElement("soyadi", value("SOYADI"));
    xml.writeTextElement("adi", value("ADI"));
    xml.writeTextElement("tcKimlikNo", value("TCKIMLIKNO"));
    xml.writeTextElement("ticSicilNo", value(party.registry));
    xml.writeTextElement("eposta", value("EPOSTA"));
    xml.writeTextElement("alanKodu", value("ALANKOD"));
    if (!value("TELNO").trimmed().isEmpty())
        xml.writeTextElement("telNo", value("TELNO"));
    xml.writeEndElement();
}

} // namespace tavelmor
