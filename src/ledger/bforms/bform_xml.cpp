/*
 * Builds the XML of one form from the taxpayer's record and the numbered rows of BFORMU. The
 * constructor loads and checks the record, which the file's head and its name are then taken from.
 * Processing writes the rows in SIRANO order while it adds up their amounts, and notes texts that
 * cannot be held as it goes. Such a loss is refused only after the last element, before any bytes
 * are returned.
 */
#include "ledger/bforms/bform_xml.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "core/lib/xml_losses.h"
#include "ledger/accounts/taxpayer_parties.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"

#include <QXmlStreamWriter>

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message MukellefKimlikYok{2513};
} // namespace msg

constexpr int kLongestTitle = 60;
constexpr int kFirstMonthlyYear = 2008;

} // namespace

// The record is read once, here, while the rows are read anew by each `Process`; a change to
// BFORMMAS afterwards needs a new object.
TBFormXml::TBFormXml(TBFormType type, QDate period, QString currency)
    : side_(SideOf(type)),
      period_(period),
      currency_(std::move(currency)),
      identities_(SelectRow("SELECT * FROM BFORMMAS"))
{
    if (!identities_)
        TellAndAbort("Kayıt Bulunamadı", MessageKind::Warning);
    // One of the two numbers is enough, and one made of spaces counts as missing.
    if (identities_["MVERGINUMARASI"].AsString().trimmed().isEmpty() &&
        identities_["MTCKIMLIKNO"].AsString().trimmed().isEmpty())
        TellAndAbort(msg::MukellefKimlikYok, MessageKind::Warning);
}

QByteArray TBFormXml::Process(const BFormFieldPlaces& places) const
{
    QString text;
    QXmlStreamWriter xml(&text);
    XmlLosses losses(xml);
    xml.setAutoFormatting(true);
    xml.writeStartElement("beyanname");
    xml.writeAttribute("kodVer", side_.formCode);
    xml.writeAttribute("paraBirimi", currency_);
    losses.Note("beyanname");

    xml.writeStartElement("genel");
    xml.writeStartElement("idari");
    losses.TextElement("vdKodu", identities_["MVERGIDAIRESI"].AsString(), "MVERGIDAIRESI");
    xml.writeStartElement("donem");
    // A period in 2007 gives "yillik" and no month; March 2008 gives "aylik" with month 3.
    const bool monthly = period_.year() >= kFirstMonthlyYear;
    xml.writeTextElement("tip", monthly ? "aylik" : "yillik");
    xml.writeTextElement("yil", QString::number(period_.year()));
    if (monthly)
        xml.writeTextElement("ay", QString::number(period_.month()));
    xml.writeEndElement();
    xml.writeEndElement();
    for (const TaxpayerParty& party : {TaxpayerParty{"mukellef", "M"}, {"hsv", "H"}, {"duzenleyen", "O"}})
        WriteTaxpayerParty(xml, losses, party, identities_);
    xml.writeEndElement();

    xml.writeStartElement("ozel");
    Decimal total;
    int number = 0;
    // The row of the first text that the file could not hold.
    std::optional<DbRow> lostIn;
    const DbRows rows = Select(QString(R"(SELECT SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, TCKIMLIKNO, %1, %2 FROM BFORMU
                                  WHERE SIRANO > 0 AND ALISSATIS = :side ORDER BY SIRANO)")
                                   .arg(spare::bformu::BildirilenSayi, spare::bformu::BildirilenTutar),
                               {{"side", side_.letter}});
    for (const DbRow& row : rows) {
        // Cut to whole units before the test and the sum, so that the total equals the amounts in
        // the file: two rows of 1500.75 are written as 1500 each and total 3000, and a row of 0.99
        // is left out.
        const Decimal amount = row[spare::bformu::BildirilenTutar].AsDecimal().Truncate();
        if (amount <= Decimal(0))
            continue;
        // Opened at the first row that is kept, so a form without any has no list element; the
        // closing after the loop depends on the same count.
        if (number == 0)
            xml.writeStartElement(side_.listElement);
        const bool lostBefore = losses.Lost();
        const QString taxNumber = row["VERGINUMARASI"].AsString().trimmed();
        xml.writeStartElement(side_.itemElement);
        // Counts the rows written, not SIRANO: when the second of three rows is left out, the
        // third gets number 2.
        xml.writeTextElement("siraNo", QString::number(++number));
        losses.TextElement("unvan",
                           taxNumber == side_.variousTaxNumber
                               ? side_.variousTitle
                               : FirstCharacters(row["UNVAN"].AsString(), kLongestTitle),
                           "UNVAN");
        losses.TextElement("ulke", row["ULKEKODU"].AsString(), "ULKEKODU");
        if (const QString identity = row["TCKIMLIKNO"].AsString(); !identity.trimmed().isEmpty())
            losses.TextElement("tckimlikno", identity, "TCKIMLIKNO");
        losses.TextElement("vkno", taxNumber.isEmpty() ? QString() : row["VERGINUMARASI"].AsString(), "VERGINUMARASI");
        // Only the row in which the first loss occurs is kept. After a loss in the taxpayer's data
        // `lostBefore` is already true, so `lostIn` stays empty and the refusal names a field of
        // the parties.
        if (losses.Lost() && !lostBefore)
            lostIn = row;
        xml.writeTextElement("belgeSayisi", QString::number(row[spare::bformu::BildirilenSayi].AsInteger()));
        xml.writeTextElement("malHizmetBedeli", amount.ToString(0));
        xml.writeEndElement();
        total += amount;
    }
    if (number > 0)
        xml.writeEndElement();
    xml.writeTextElement(side_.totalElement, total.ToString(0));
    xml.writeEndElement();
    xml.writeEndElement();
    losses.Refuse("beyanname", [&](const QString& source) {
        if (lostIn)
            return places.row ? places.row(*lostIn, source) : source;
        return places.party ? places.party(source) : source;
    });
    // The declaration is put on by hand because the writer fills a QString, which has no byte
    // encoding; the encoding it names must match the conversion made here.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n" + InLatin5(text.trimmed()) + '\n';
}

QString TBFormXml::GetFileName() const
{
    // The name spans the whole year whatever the month: any period of 2024 ends in
    // "_01012024_31122024".
    const QString year = QString::number(period_.year());
    return identities_["MVERGINUMARASI"].AsString() + "_BFORMU_" + "_0101" + year + "_3112" + year;
}

} // namespace tavelmor
