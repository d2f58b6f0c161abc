/*
 * Finds the document behind a posted voucher line from the line's integration key, cutting numbers
 * out of fixed positions in it. There are three ways to it: ShowSourceView opens a detail view
 * directly, ShowSourceDocument follows a link built from the action catalogue, and
 * FollowDocumentNumber follows one built from a program and its control names. Each branches on
 * the key's module, and the two link builders hand most modules to a helper of their own. An empty
 * link means that there is nothing to open.
 */
#include "ledger/vouchers/source_documents.h"

#include "ledger/posting/integration_key.h"

#include "core/db/sql.h"
#include "core/lib/commercial_services.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "ledger/vouchers/producer_receipt_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"

#include <QMap>

namespace tavelmor {

namespace {

constexpr Message kNoDocument{3078};

using Link = std::optional<TKovFormLink>;
using Key = IntegrationKey;
using namespace integration;

// A kind of cheque or note. `table` is also the stem of its parameter table, `viewProgram` is the
// program under which ShowSourceView shows it, and `action` opens it through the catalogue.
struct Paper {
    int module;
    const char* table;
    int viewProgram;
    TKovLinkAction action;

    bool Has(const char* parameter) const
    {
        // Column and table names cannot be bound as SQL parameters, so they are put into the text;
        // both must be constants of the program. For the first entry of kPapers, SC_TAVDETAY is
        // read from MCEKPAR.
        return SelectValue(QString("SELECT %1 FROM %2PAR").arg(parameter, table)).AsString() == "E";
    }
};

/// In the order of CEKSENTIP, from 1.
constexpr Paper kPapers[] = {{ChequesReceived, "MCEK", 2, ActMcekDevir},
                             {ChequesIssued, "BCEK", 3, ActBcekDevir},
                             {NotesReceivable, "MSEN", 2, ActMsenDevir},
                             {NotesPayable, "BSEN", 3, ActBsenDevir}};

// Null for a module that is neither cheques nor notes, which callers use as the test for it.
const Paper* PaperOfModule(int module)
{
    const auto* paper = std::ranges::find(kPapers, module, &Paper::module);
    return paper == std::end(kPapers) ? nullptr : paper;
}

const Paper* PaperOfSerial(const QString& serial)
{
    const int type =
        SelectValue("SELECT CEKSENTIP FROM CEKSENDEK WHERE SC_NO = :no", {{"no", serial.trimmed()}}).AsInteger();
    // CEKSENTIP counts from 1, so type 3 is kPapers[2], the notes receivable. Any other number
    // gives null instead of reading past the table.
    return type >= 1 && type <= 4 ? &kPapers[type - 1] : nullptr;
}

// The row is empty when the bank log does not hold the key's reference.
DbRow BankLog(const Key& key)
{
    return SelectRow("SELECT KOVHESKODU, BA FROM BNKLOGTRA WHERE REFERANSNO = :no",
                     {{"no", key.BankReference().trimmed()}});
}

// By the catalogue.

Link InvoiceLink(const Key& key, const PostedLine& line)
{
    // Kind 8 covers two documents that only the line's description tells apart. A kind missing
    // from the map gives no link.
    const QMap<QString, TKovLinkAction> actions{{"1", ActSatFat},
                                                {"2", ActAlisFat},
                                                {"8", line.ACIKLAMA.contains("TALEP FISI") ? ActDAT : ActAmbarCikis},
                                                {"9", ActAmbarGiris}};
    return actions.contains(key.Kind()) ? GetKovLink(actions[key.Kind()], {key.Field(4, 15), key.Field(19)}) : Link();
}

Link SlipLink(const Key& key, const PostedLine& line, const DocumentLinkRules& rules)
{
    // The serial is looked up before the slip's type, so a slip that carries a known cheque or
    // note opens that paper and not the slip. Received ones are found by the serial in the key,
    // issued ones by the line's BELGE_NO.
    const QString serial = key.Copy(19, 15).trimmed();
    if (const Paper* paper = PaperOfSerial(serial)) {
        const bool received = paper->module == ChequesReceived || paper->module == NotesReceivable;
        return GetKovLink(paper->action, {received ? serial : line.BELGE_NO});
    }
    const QString type = key.SlipType();
    const bool returned = line.ACIKLAMA.contains("ÇEK İADESİ") || line.ACIKLAMA.contains("SENET İADESİ");
    // Types FT and SM have windows of their own. A returned cheque or note skips them only if the
    // rules put the return first; it then opens as a general slip by its BELGE_NO.
    if ((type == "FT" || type == "SM") && !(returned && rules.returnedBeforeKind))
        return GetKovLink(type == "FT" ? ActGenelGiderCariHesapFatura : ActSMMDekont, {type, key.Copy(15, 4)});
    return GetKovLink(ActGenelDekont, {type, returned ? line.BELGE_NO : key.SlipNumber()});
}

Link CashLink(const Key& key, const PostedLine& line, const DocumentLinkRules& rules)
{
    if (key.Copy(1, 4) == "0615")
        return GetKovLink(ActHizliTahsilat, {line.BELGE_NO});
    // Where the rules do not know quick payments, such a key falls through and is treated as an
    // ordinary cash entry.
    if (key.Copy(1, 4) == "0617" && rules.quickPayments)
        return GetKovLink(ActHizliOdeme, {line.BELGE_NO});
    // From 9.0.18 on, a cash entry is identified by its date and the parts in the key; before
    // that, by the document number.
    return GetKovLink(ActKasaKayit, IsVersionAtLeast(9, 0, 18) ? QStringList{FormatDate(line.TARIH)} + key.CashEntry()
                                                               : QStringList{line.BELGE_NO});
}

Link BankLink(const Key& key)
{
    const QMap<int, TKovLinkAction> transfers{
        {13, ActBankaMusHavaleEft}, {14, ActBnkHesArasHavaleEft}, {15, ActBnkHesArasVirman}};
    const QMap<int, TKovLinkAction> loggedAccounts{{19, ActFaizlemeKapatma}, {56, ActBnkHesArasHavaleEft}};
    const QMap<int, TKovLinkAction> openings{
        {17, ActVadeliHesapAma}, {18, ActSpotKrediAma}, {48, ActUzunOrtaVadeliKrediAma}, {49, ActTaksitliKrediAma}};
    // The program stands in three characters from position 3, so "013" there means program 13.
    const int program = key.Copy(3, 3).toInt();
    if (program == 12 || program == 20)
        return GetKovLink(ActVBnkTemSabit, {key.Copy(19, 15)});
    if (openings.contains(program))
        return GetKovLink(openings[program], {key.BankReference()});
    // The log is read only for programs whose link needs the account from it. Without a log row
    // these get no link, since the account would be missing.
    const DbRow log = transfers.contains(program) || loggedAccounts.contains(program) ? BankLog(key) : DbRow();
    if (!log)
        return {};
    const QStringList entry{log["KOVHESKODU"].AsString(), key.BankReference()};
    if (loggedAccounts.contains(program))
        return GetKovLink(loggedAccounts[program], entry);
    // A transfer's link starts with the side, "0" for BA "B" and "1" otherwise, followed by the
    // account and the reference.
    return GetKovLink(transfers[program], QStringList{log["BA"].AsString() == "B" ? "0" : "1"} + entry);
}

// By program and controls, for the label.

Link InvoiceProgram(const Key& key, const PostedLine& line)
{
    // The same kinds as in InvoiceLink, but mapped to program numbers. Kind 8 again depends on the
    // description: 11 for "TALEP FISI", else 75.
    const QMap<QString, int> programs{
        {"1", 1}, {"2", 2}, {"9", 12}, {"8", line.ACIKLAMA.contains("TALEP FISI") ? 11 : 75}};
    if (!programs.contains(key.Kind()))
        return {};
    return TKovFormLink{Invoices, programs[key.Kind()], {{"Numara", key.Field(4, 15)}, {"CariKod", key.Field(19)}}};
}

// The first case that fits decides. A line for "KUR FARKI" has the serial at the start of its key.
// Without SC_TAVDETAY there is no single serial to give, so the text is empty. Without
// SC_CARIDETAY the document number serves. With both on, notes receivable still use the document
// number, and the other kinds the key.
QString PaperSerial(const Paper& paper, const Key& key, const PostedLine& line)
{
    if (line.ACIKLAMA.contains("KUR FARKI"))
        return key.Copy(1, 15);
    if (!paper.Has("SC_TAVDETAY"))
        return {};
    if (!paper.Has("SC_CARIDETAY"))
        return line.BELGE_NO;
    return (paper.module == NotesReceivable ? line.BELGE_NO : key.Copy(4, 15)).trimmed();
}

/// A description may give the serial without its zeros: A123 for A00000000000123.
QString ReturnedSerial(QString text)
{
    if (!GetPrgParamBool("GENEL", "BELGENODUZENLE"))
        return text.left(15).trimmed();
    // The zeros go in before the first character that is not a capital letter from A to Z, so a
    // series of several letters stays together in front.
    const auto digits = std::ranges::find_if(std::as_const(text), [](QChar c) { return c < u'A' || c > u'Z'; });
    // "A123" has 4 characters and gets 11 zeros after the A. A text of 15 characters or more gets
    // none.
    return text.insert(digits - text.cbegin(), QString(std::max<qsizetype>(0, 15 - text.size()), u'0'));
}

Link SlipProgram(const Key& key, const PostedLine& line)
{
    // The 7 skips the six letters of the word and the character after it: "YADESY A123" leaves
    // "A123".
    const qsizetype returned = line.ACIKLAMA.indexOf("YADESY");
    // The key pads the cheque's or note's number with blanks to its 15 characters, which its own number lacks.
    const QString serial = returned >= 0 ? ReturnedSerial(line.ACIKLAMA.mid(returned + 7)) : key.Field(19, 15);
    if (const Paper* paper = PaperOfSerial(serial))
        return TKovFormLink{paper->module, 2, {{"sc_no", serial}}};
    // A returned paper whose serial is unknown gets no link, rather than one to its slip.
    if (returned >= 0)
        return {};
    const QString type = key.SlipType();
    if (type == "FT" || type == "SM")
        return TKovFormLink{Slips, type == "FT" ? 12 : 14, {{"Seri", type}, {"dekont_no", key.Copy(15, 4)}}};
    return TKovFormLink{Slips, 2, {{"Seri", type}, {"DekontNo", key.SlipNumber()}}};
}

Link CashProgram(const Key& key, const PostedLine& line)
{
    if (key.Copy(1, 4) == "0615")
        return TKovFormLink{Cash, 15, {{"BelgeNo", line.BELGE_NO}}};
    if (!IsVersionAtLeast(9, 0, 18))
        return TKovFormLink{Cash, 2, {{"cfisno", line.BELGE_NO}}};
    // CashEntry must give at least three parts, in the order of the controls below.
    const QStringList entry = key.CashEntry();
    return TKovFormLink{Cash,
                        2,
                        {{"tarih_maskedit", FormatDate(line.TARIH)},
                         {"IO", entry[0].trimmed()},
                         {"Tip", entry[1].trimmed()},
                         {"Zaman", entry[2].trimmed()}}};
}

Link BankProgram(const Key& key, const PostedLine& line)
{
    switch (const int program = key.Copy(3, 3).toInt()) {
    case 13:
    case 14:
    case 15:
    case 19: {
        TKovFormLink link{Bank, program};
        // Unlike in BankLink, a missing log row does not prevent the link: it only goes without
        // the account.
        if (const DbRow log = BankLog(key))
            link.Controls.push_back({"KovHesKodu", log["KOVHESKODU"].AsString()});
        link.Controls.push_back({"ReferansNo", key.BankReference()});
        return link;
    }
    case 12:
    case 20: return TKovFormLink{Bank, program, {{"KayitNo", line.BELGE_NO}}};
    case 17:
    case 18: return TKovFormLink{Bank, program, {{"ReferansNo", key.BankReference().trimmed()}}};
    case 47:
    // The key's program is one below the program that opens: 47 opens 48, and 48 opens 49.
    case 48: return TKovFormLink{Bank, program + 1, {{"ReferansNo", key.BankReference().trimmed()}}};
    default: return {};
    }
}

/// "Fatura A000123", as far as the key tells.
QString DocumentName(const Key& key)
{
    switch (key.Module()) {
    case Invoices:
        // Only kinds 1 and 2 are named as invoices; the other kinds of this module are stock
        // slips.
        return (key.Kind() == "1" || key.Kind() == "2" ? "Fatura " : "Stok fişi ") + key.Copy(4, 15).trimmed();
    case Customers: return "Teminat mektubu " + key.Copy(18, 15).trimmed();
    case Cash: return "Kasa kaydı " + key.Copy(3).trimmed();
    case NotesReceivable:
    case NotesPayable: return "Senet " + key.Copy(4, 15).trimmed();
    case ChequesReceived:
    case ChequesIssued: return "Çek " + key.Copy(4, 15).trimmed();
    case Slips: return "Dekont " + key.SlipType() + " " + key.SlipNumber();
    case Producers: return "Müstahsil makbuzu " + key.Copy(3, 15).trimmed();
    default: return "Banka kaydı " + key.BankReference().trimmed();
    }
}

/// Says which document it is that cannot be shown.
template <class Service>
void RequireFor(const Key& key)
{
    if (!FindService<Service>())
        RaiseUnavailable(DocumentName(key) + " belgesinin gösterimi");
}

void Follow(TKovFormLink link, const Key& key)
{
    // Comes first, so that a missing service is reported with the document's name before the link
    // is executed.
    RequireFor<SourceDocumentWindows>(key);
    link.LinkExecute();
}

} // namespace

// A line that no longer exists gives an empty PostedLine, for which BelgeLinkiOlustur finds no
// document.
PostedLine PostedLine::Read(const VoucherKey& key, int line)
{
    const DbRow row = SelectRow(QString("SELECT * FROM TAVFISEKR") + kWhereLines + "AND SIRA = :sira",
                                key.ToParams({{"sira", line}}));
    if (!row)
        return {};
    return {row["ENTEGREFKEY"].AsString(), row["BELGE_NO"].AsString(), row["ACIKLAMA"].AsString(),
            row["TARIH"].AsDate(), row["SUBE_KODU"].AsInteger()};
}

void ShowSourceView(TBasisKovForm& owner, const PostedLine& line)
{
    const Key key{line.ENTEGREFKEY};
    const int module = key.Module();
    const Paper* paper = PaperOfModule(module);
    // The right to query is checked before a window opens for an invoice, producer's receipt,
    // cheque or note. If it is refused, nothing more happens here.
    if ((module == Invoices || module == Producers || paper) &&
        !HakVeTarihKilidiKontrol(nmTavelmor, kVoucherProgram, Access::Query))
        return;
    // Asked for only in the branches that use it, so producers' receipts, cheques and notes can be
    // shown where this service is absent.
    const auto windows = [&]() -> SourceDocumentWindows& {
        RequireFor<SourceDocumentWindows>(key);
        return RequireService<SourceDocumentWindows>();
    };

    if (module == Invoices) {
        // Lives to the end of the branch, so it covers the whole call that shows the document. The
        // same holds for the other scopes below.
        const ProgramScope invoices(Invoices, key.Kind().toInt());
        windows().FaturaDetayGoster(key.Kind(), key.Copy(4, 15), key.Copy(19, 15));
    } else if (module == Producers) {
        const ProgramScope receipts(Invoices, 1);
        MustahsilDetayGoster(key.Copy(3, 15), owner, line.SUBE_KODU);
    } else if (paper && (key.Kind() == "A" || key.Kind() == "V")) {
        RequireFor<CommercialWindows>(key);
        const ProgramScope papers(module, paper->viewProgram);
        ShowSenetCekDetay(paper->table, key.Kind() == "A" ? "6" : "7", key.Copy(4, 15), Session().GetSubeKodu(),
                          module >= ChequesReceived);
    } else if (module == Slips) {
        windows().EntegreDekontGoster(key.text);
    } else if (module == Bank) {
        const ProgramScope bank(Bank, Session().GetProgramNo());
        windows().BnkHavaleKaydiGoster(key.text);
    }
}

Link BelgeLinkiOlustur(const PostedLine& line, const DocumentLinkRules& rules)
{
    const Key key{line.ENTEGREFKEY};
    // A line without a document number gets no link, even where the key alone could name the
    // document.
    if (line.BELGE_NO.isEmpty())
        return {};
    if (const Paper* paper = PaperOfModule(key.Module())) {
        // For such a line the serial stands at the start of the key, as in PaperSerial, but here
        // this applies to received cheques only.
        if (paper->module == ChequesReceived && line.ACIKLAMA.contains("KUR FARKI"))
            return GetKovLink(paper->action, {key.Copy(1, 15)});
        // Without SC_TAVDETAY the line does not stand for one paper, and fifteen zeros take the
        // place of the number.
        return GetKovLink(paper->action, {paper->Has("SC_TAVDETAY") ? line.BELGE_NO : QString(15, u'0')});
    }
    switch (key.Module()) {
    case Invoices: return InvoiceLink(key, line);
    case Customers: return GetKovLink(ActAlTemMektup, {key.Copy(18, 15).trimmed()});
    case Producers: return GetKovLink(ActMustahsil, {line.BELGE_NO});
    case Slips: return SlipLink(key, line, rules);
    case Cash: return CashLink(key, line, rules);
    case Bank: return BankLink(key);
    default: return {};
    }
}

void ShowSourceDocument(const PostedLine& line, const DocumentLinkRules& rules)
{
    if (const Link link = BelgeLinkiOlustur(line, rules))
        Follow(*link, {line.ENTEGREFKEY});
    else
        Tell(kNoDocument);
}

// Does not stop at an empty BELGE_NO as BelgeLinkiOlustur does: a producer's receipt then takes
// its number from the key.
Link DocumentNumberLink(const PostedLine& line)
{
    const Key key{line.ENTEGREFKEY};
    if (const Paper* paper = PaperOfModule(key.Module()))
        return TKovFormLink{paper->module, 2, {{"sc_no", PaperSerial(*paper, key, line)}}};
    switch (key.Module()) {
    case Invoices: return InvoiceProgram(key, line);
    case Producers:
        return TKovFormLink{Producers, 1, {{"FisNo", line.BELGE_NO.isEmpty() ? key.Field(3, 15) : line.BELGE_NO}}};
    case Slips: return SlipProgram(key, line);
    case Cash: return CashProgram(key, line);
    case Bank: return BankProgram(key, line);
    case Customers:
        // Only keys with "080" from position 3 have a window here. The record number is the last
        // 15 characters of the key once its outer blanks are gone.
        return key.Copy(3, 3) == "080" ? TKovFormLink{Customers, 80, {{"KayitNo", key.text.trimmed().right(15)}}}
                                       : Link();
    default: return {};
    }
}

// Without a link it stays silent, unlike ShowSourceDocument, which tells the user.
void FollowDocumentNumber(const PostedLine& line)
{
    if (const Link link = DocumentNumberLink(line))
        Follow(*link, {line.ENTEGREFKEY});
}

} // namespace tavelmor
