/*
 * Gathers the accounts of a trial balance, checks the resulting rows against the uniform chart,
 * and writes them with the taxpayer's identities as an XML document in ISO-8859-9. A report feeds
 * FiledAccounts section by section and takes the rows once at the end. The rows then go to
 * HesapKontrol, and only when it returns no faults to TKesinMizanXml, which does not repeat that
 * check. TKesinMizanXml reads BFORMMAS once, in its constructor, so edits to the identities must
 * be posted before it is built.
 */
#include "ledger/trialbalances/final_file.h"

#include "core/db/sql.h"
#include "core/lib/xml_losses.h"
#include "ledger/accounts/taxpayer_parties.h"
#include "ledger/trialbalances/uniform_chart.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"

#include <QXmlStreamWriter>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BorcToplamiEksi{2305};
constexpr Message AlacakToplamiEksi{2306};
constexpr Message BorcKalaniEksi{2307};
constexpr Message AlacakKalaniEksi{2308};
constexpr Message BorcKalaniVeremez{2309};
constexpr Message AlacakKalaniVeremez{2310};
constexpr Message TekduzendeYok{2311};
} // namespace msg

// The account code goes through `losses`, which notes text that the encoding cannot hold; the
// amounts go straight to the writer.
void WriteRows(QXmlStreamWriter& xml, XmlLosses& losses, const FinalRows& rows)
{
    xml.writeStartElement("ozel");
    xml.writeStartElement("mizanSatirlari");
    for (const FinalRow& row : rows) {
        // Rounded just as HesapKontrol rounds, so that the amounts checked are the amounts
        // written.
        const Sides total = row.total.Round(kFiledDecimals);
        const Sides balance = row.balance.Round(kFiledDecimals);
        xml.writeStartElement("mizanSatiri");
        losses.TextElement("hesapKodu", row.account);
        xml.writeTextElement("borcToplami", total.debit.ToString());
        xml.writeTextElement("alacakToplami", total.credit.ToString());
        xml.writeTextElement("borcKalani", balance.debit.ToString());
        xml.writeTextElement("alacakKalani", balance.credit.ToString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QStringList HesapKontrol(const FinalRows& rows)
{
    QStringList faults;
    for (const FinalRow& row : rows) {
        // Faults are collected, not thrown, so one row can give several lines.
        const auto refuseIf = [&](bool wrong, Message message) {
            if (wrong)
                faults << message.Format(row.account).Text();
        };
        const auto account = UniformChart().find(row.account);
        // The checks below read the chart's entry, so an account without one gets this single
        // fault and is passed over.
        if (account == UniformChart().end()) {
            faults << msg::TekduzendeYok.Format(row.account).Text();
            continue;
        }
        // Signs are judged after rounding: a debit of -0.004 becomes zero and passes, while -0.01
        // is refused.
        const Sides total = row.total.Round(kFiledDecimals);
        const Sides balance = row.balance.Round(kFiledDecimals);
        refuseIf(total.debit < 0, msg::BorcToplamiEksi);
        refuseIf(total.credit < 0, msg::AlacakToplamiEksi);
        refuseIf(balance.debit < 0, msg::BorcKalaniEksi);
        refuseIf(balance.credit < 0, msg::AlacakKalaniEksi);
        // An account that may not carry a debit balance passes with zero; with -5.00 it gets two
        // lines, this one and the one for the sign.
        refuseIf(!account->BorcBakiye && !balance.debit.IsZero(), msg::BorcKalaniVeremez);
        refuseIf(!account->AlacakBakiye && !balance.credit.IsZero(), msg::AlacakKalaniVeremez);
    }
    return faults;
}

TKesinMizanXml::TKesinMizanXml(TKMMukellefTip mukellefTip, int specialPeriodMonth, int year)
    : formCode_(mukellefTip == dtGelir ? "KESINMIZAN_1" : "KESINMIZANK_1"),
      specialPeriodMonth_(specialPeriodMonth),
      year_(year),
      identities_(SelectRow("SELECT * FROM BFORMMAS"))
{
    // Comes before the tax number is read, which needs a row to read from. A number of blanks
    // alone counts as missing.
    if (!identities_)
        TellAndAbort("Kayıt Bulunamadı", MessageKind::Warning);
    if (identities_["MVERGINUMARASI"].AsString().trimmed().isEmpty())
        TellAndAbort("Lütfen Vergi Dairesi No Alanını Doldurunuz", MessageKind::Warning);
}

QByteArray TKesinMizanXml::KesinMizanXML(const FinalRows& rows, const XmlLosses::Place& place) const
{
    // The writer fills a QString and never starts a document, so the XML declaration with its
    // encoding is put in front by hand at the end.
    QString text;
    QXmlStreamWriter xml(&text);
    XmlLosses losses(xml);
    xml.setAutoFormatting(true);
    xml.writeStartElement("beyanname");
    xml.writeAttribute("kodVer", formCode_);
    xml.writeAttribute("paraBirimi", "TL");
    xml.writeAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    xml.writeAttribute("xsi:noNamespaceSchemaLocation", formCode_ + ".xsd");

    xml.writeStartElement("genel");
    xml.writeStartElement("idari");
    losses.TextElement("vdKodu", identities_["MVERGIDAIRESI"].AsString(), "MVERGIDAIRESI");
    xml.writeStartElement("donem");
    // Month 0 gives "yillik" and no "ay"; month 7 gives "12aylikozel" with "ay" 7.
    xml.writeTextElement("tip", specialPeriodMonth_ ? "12aylikozel" : "yillik");
    xml.writeTextElement("yil", QString::number(year_));
    if (specialPeriodMonth_)
        xml.writeTextElement("ay", QString::number(specialPeriodMonth_));
    // Closes "donem", then "idari"; "genel" stays open for the parties.
    xml.writeEndElement();
    xml.writeEndElement();
    // Each party pairs its element with the prefix of its columns, as M in MVERGINUMARASI.
    for (const TaxpayerParty& party : {TaxpayerParty{"mukellef", "M"},
                                       {"darMukellefTemsilcisi", "DMT"},
                                       {"hsv", "H"},
                                       {"duzenleyen", "O"},
                                       {"gonderen", "G", "ODASICILNO"},
                                       {"ymm", "YMM", "ODASICILNO"}})
        WriteTaxpayerParty(xml, losses, party, identities_);
    xml.writeEndElement();

    // Without rows the whole "ozel" element is left out.
    if (!rows.isEmpty())
        WriteRows(xml, losses, rows);
    xml.writeEndElement();
    // Must come before the conversion: a noted loss ends the call here, and no bytes are returned.
    losses.Refuse("beyanname", place);
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n" + InLatin5(text.trimmed()) + '\n';
}

QString TKesinMizanXml::GetFileName() const
{
    // The year fills both dates: for 2023 the name ends in __01012023-31122023.
    return QString("%1_%2_%3__0101%4-3112%4")
        .arg(identities_["MVERGIDAIRESI"].AsString(), identities_["MVERGINUMARASI"].AsString(), formCode_,
             QString::number(year_));
}

FiledAccounts::Account& FiledAccounts::At(const QString& code)
{
    // Sections walk the chart in code order, so a new code mostly belongs at the end and is put
    // there without a search. A code already held, or one that sorts earlier, is looked up below.
    if (accounts_.empty() || accounts_.rbegin()->first < code)
        return accounts_.try_emplace(accounts_.end(), code)->second;
    return accounts_[code];
}

void FiledAccounts::Add(const QString& code, const Sides& turnover, const std::optional<Sides>& balance)
{
    Account& account = At(code);
    account.turnover += turnover;
    if (balance) {
        // An entry has no balance until one is given, since Rows takes a missing balance to mean
        // the one that the total leaves. A given zero is filed as zero.
        if (!account.balance)
            account.balance.emplace();
        *account.balance += *balance;
    }
}

void FiledAccounts::File(const QString& code)
{
    // Works before or after Add, since At makes the entry when it is missing; the mark is never
    // taken back.
    At(code).filed = true;
}

FinalRows FiledAccounts::Rows(std::optional<int> places) const
{
    FinalRows rows;
    for (const auto& [code, account] : accounts_) {
        // The form refuses an account that the uniform chart lacks; one without a kuruş of turnover, which the file
        // would not miss, is no fault.
        if (!account.filed || (!UniformChart().contains(code) && account.turnover.Round(kFiledDecimals).IsZero()))
            continue;
        // Rounding first keeps the row consistent: 100.004 debit and 40.006 credit become 100.00
        // and 40.01, leaving 59.99, where the unrounded difference would give 60.00.
        const Sides total = places ? account.turnover.Round(*places) : account.turnover;
        const Sides balance = !account.balance ? total.Balance()
                              : places         ? account.balance->Round(*places)
                                               : *account.balance;
        rows.append({code, total, balance});
    }
    return rows;
}

} // namespace tavelmor
