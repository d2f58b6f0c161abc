#include "ledger/valuation/ifrs_discounting.h"

#include "core/db/bulk_writer.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/session/session.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/posting/integration_key.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/messages.h"
#include "platform/whole_characters.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tavelmor {

namespace {

constexpr int kUsualDaysOfYear = 365;
const QString kUnlinked = "Bağlantısız K.";

namespace msg {
constexpr Message ListelenenSatirDegisti{14683};
constexpr Message TfrsFisiDevredildi{15077};
constexpr Message IndirgemeOraniYok{15104};
} // namespace msg

/// What a line's integration key leads to.
struct DocumentReference {
    QString type = kUnlinked;
    QString number;
    int line = 0;
    QString detail;
};

/// The branch condition on TAVFIS F, where the books are kept by branch and the other branches are not asked for.
QString BranchCondition(const IfrsDiscountPeriod& period, const char* alias = "F")
{
    if (!Session().SubeliTavelmor || period.allBranches)
        return {};
    return QString(" AND %1.SUBE_KODU = %2").arg(alias).arg(Session().GetSubeKodu());
}

Params PeriodParams(const IfrsDiscountPeriod& period)
{
    return {{"yil", period.year}, {"ay", period.month}};
}

/// The documents of many lines' keys, with one statement for each kind of source, however many lines there are.
class DocumentReferences {
public:
    void Want(const QString& key, QDate date)
    {
        wanted_.push_back({key, date});
        const IntegrationKey parsed{key};
        switch (SourceOf(parsed)) {
        case Source::Customers: customers_ << key; break;
        case Source::Cash:
            cash_ << key;
            cashTimes_ << parsed.Copy(11, 8);
            cashDates_ << date;
            break;
        case Source::Slips: slips_ << key; break;
        case Source::Producers: producers_ << parsed.Field(3, 15); break;
        case Source::Bank: bank_ << key; break;
        case Source::Papers: papers_[PaperWanted(parsed)] << PaperNumber(parsed); break;
        default: break;
        }
    }

    void Read()
    {
        if (!customers_.isEmpty())
            for (const DbRow& row : Select("SELECT ENT_REF_KEY, CARI_KOD, BELGE_NO, TARIH, INC_KEY_NUMBER FROM CAHAR "
                                           "WHERE ENT_REF_KEY IN (:anahtarlar) ORDER BY INC_KEY_NUMBER",
                                           {{"anahtarlar", customers_}}))
                First(byKey_, row["ENT_REF_KEY"].AsString(),
                      {"Cari", row["BELGE_NO"].AsString(), row["INC_KEY_NUMBER"].AsInteger(),
                       "Cari:" + row["CARI_KOD"].AsString() + " Tarih:" + FormatDate(row["TARIH"].AsDate())});
        if (!cash_.isEmpty())
            for (const DbRow& row :
                 Select("SELECT ENTEGREFKEY, ZAMAN, KSMAS_KOD, FISNO, TARIH, SIRA FROM KASA "
                        "WHERE ENTEGREFKEY IN (:anahtarlar) "
                        "OR (ZAMAN IN (:zamanlar) AND TARIH IN (:tarihler)) ORDER BY TARIH, SIRA",
                        {{"anahtarlar", cash_}, {"zamanlar", cashTimes_}, {"tarihler", cashDates_}})) {
                const DocumentReference found{"Kasa", row["FISNO"].AsString(), row["SIRA"].AsInteger(),
                                              "KsKod:" + row["KSMAS_KOD"].AsString() +
                                                  " Tarih:" + FormatDate(row["TARIH"].AsDate())};
                First(byKey_, row["ENTEGREFKEY"].AsString(), found);
                First(cashByTime_, row["ZAMAN"].AsString() + u'|' + row["TARIH"].AsDate().toString(Qt::ISODate), found);
            }
        if (!slips_.isEmpty())
            for (const DbRow& row :
                 Select("SELECT ENTEGREFKEY, SERI_NO, DEKONT_NO, TARIH, BELGE_TIPI, FISNO, VALORTRH, "
                        "INCKEYNO, KOD FROM DEKOTRA WHERE ENTEGREFKEY IN (:anahtarlar) "
                        "ORDER BY INCKEYNO",
                        {{"anahtarlar", slips_}})) {
                const QString series = row["SERI_NO"].AsString();
                const QString type = row["BELGE_TIPI"].AsString();
                const QDate value = row["VALORTRH"].AsDate();
                const bool valued = value.isValid() && value > QDate(1900, 1, 1);
                First(byKey_, row["ENTEGREFKEY"].AsString(),
                      {!type.isEmpty()  ? type
                       : series == "FT" ? "Fatura"
                                        : "Dekont",
                       !row["FISNO"].AsString().isEmpty() ? row["FISNO"].AsString()
                                                          : series + row["DEKONT_NO"].AsString(),
                       row["INCKEYNO"].AsInteger(),
                       "KOD:" + row["KOD"].AsString() +
                           (valued ? " VALOR:" + FormatDate(value) : " TARIH:" + FormatDate(row["TARIH"].AsDate()))});
            }
        if (!producers_.isEmpty())
            for (const DbRow& row : Select("SELECT FATIRS_NO, TARIH FROM MUSTAHSI WHERE FATIRS_NO IN (:numaralar)",
                                           {{"numaralar", producers_}}))
                First(producerByNumber_, row["FATIRS_NO"].AsString(),
                      {"Müstahsil", row["FATIRS_NO"].AsString(), 0, "TARIH:" + FormatDate(row["TARIH"].AsDate())});
        if (!bank_.isEmpty())
            for (const DbRow& row : Select("SELECT ENTEGREFKEY, BELGENO, TARIH, INCKEYNO, KOVHESKODU FROM BNKHESTRA "
                                           "WHERE ENTEGREFKEY IN (:anahtarlar) ORDER BY INCKEYNO",
                                           {{"anahtarlar", bank_}})) {
                const IntegrationKey key{row["ENTEGREFKEY"].AsString()};
                First(byKey_, key.text,
                      {BankType(key.BankProgram()),
                       !row["BELGENO"].AsString().isEmpty() ? row["BELGENO"].AsString() : key.Copy(6),
                       row["INCKEYNO"].AsInteger(),
                       "Banka:" + row["KOVHESKODU"].AsString() + " Tarih:" + FormatDate(row["TARIH"].AsDate())});
            }
        for (const auto& [wanted, numbers] : papers_.asKeyValueRange())
            ReadPapers(wanted, numbers);
    }

    DocumentReference Of(const QString& text, QDate date) const
    {
        const IntegrationKey key{text};
        DocumentReference found;
        switch (SourceOf(key)) {
        case Source::None: break;
        case Source::Payroll: found = {"Personel"}; break;
        case Source::Invoices: found = {InvoiceType(key.Kind()), key.Copy(4, 15), 0, "Cari:" + key.Copy(19, 15)}; break;
        case Source::Cash:
            found = byKey_.value(text, cashByTime_.value(key.Copy(11, 8) + u'|' + date.toString(Qt::ISODate)));
            break;
        case Source::Producers: found = producerByNumber_.value(key.Field(3, 15)); break;
        case Source::Papers: found = paperByNumber_.value(PaperWanted(key) + u'|' + PaperNumber(key)); break;
        default: found = byKey_.value(text); break;
        }
        // The work table's columns are that wide.
        found.type = FirstCharacters(found.type, 15);
        found.number = FirstCharacters(found.number.trimmed(), 15);
        found.detail = FirstCharacters(found.detail, 255);
        return found;
    }

private:
    enum class Source { None, Payroll, Invoices, Customers, Cash, Slips, Producers, Bank, Papers };

    static Source SourceOf(const IntegrationKey& key)
    {
        const QString head = key.text.left(2).toUpper();
        if (key.text.isEmpty())
            return Source::None;
        if (key.text.startsWith("VAV"))
            return Source::Payroll;
        if (head == "IT" || head == "IH")
            return Source::Slips;
        switch (key.Module()) {
        case integration::Invoices: return Source::Invoices;
        case integration::Customers: return Source::Customers;
        case integration::Cash: return Source::Cash;
        case integration::Slips: return Source::Slips;
        case integration::Producers: return Source::Producers;
        case integration::Bank: return Source::Bank;
        case integration::NotesReceivable:
        case integration::NotesPayable:
        case integration::ChequesReceived:
        case integration::ChequesIssued: return Source::Papers;
        default: return Source::None;
        }
    }

    /// The module of a cheque or note and how its key names the paper: "A" by the slip it came with, "V" by the
    /// slip it left with, else by its own number.
    static QString PaperWanted(const IntegrationKey& key)
    {
        const QString kind = key.Kind().toUpper();
        return key.Copy(1, 2) + (kind == "A" || kind == "V" ? kind : QString());
    }

    static QString PaperNumber(const IntegrationKey& key) { return key.Copy(4, 15).trimmed(); }

    /// The papers of one module named in one way, in one statement: the first of each number gives the reference.
    /// A paper that left with a slip and has moved on since is found through its history.
    void ReadPapers(const QString& wanted, const QStringList& numbers)
    {
        struct Paper {
            const char* table;
            const char* received;
            const char* given;
        };
        static const QHash<QString, Paper> kPapers = {{"07", {"MSEN", "M.Senet", "S.Ciro"}},
                                                      {"08", {"BSEN", "B.Senet", "B.Senet"}},
                                                      {"09", {"MCEK", "M.Çek", "Ç.Ciro"}},
                                                      {"10", {"BCEK", "B.Çek", "B.Çek"}}};
        const Paper paper = kPapers.value(wanted.left(2));
        const QString kind = wanted.mid(2);
        QString sql;
        if (kind == "V") {
            sql = QString(R"(
                SELECT P.NUMARA, P.SC_NO, P.TARIH, P.KODU FROM (
                    SELECT CS1.SC_VERB_NO AS NUMARA, CS1.SC_NO, CS1.SC_CIKTRH AS TARIH, CS1.SC_VERILENK AS KODU
                    FROM %1 CS1 WHERE CS1.SC_VERB_NO IN (:numaralar) AND CS1.SUBE_KODU = :sube
                    UNION ALL
                    SELECT L.SC_VERB_NO, CS1.SC_NO, CS1.SC_CIKTRH, CS1.SC_VERILENK
                    FROM TBLCEKSENLOG L JOIN %1 CS1 ON CS1.SC_NO = L.SC_NO
                    WHERE L.SC_VERB_NO IN (:numaralar) AND CS1.SUBE_KODU = :sube
                      AND NOT EXISTS (SELECT 1 FROM %1 CS2 WHERE CS2.SC_VERB_NO = L.SC_VERB_NO
                                                             AND CS2.SUBE_KODU = :sube AND CS2.SC_NO = L.SC_NO)) P
                ORDER BY P.SC_NO)")
                      .arg(paper.table);
        } else {
            sql = QString(R"(SELECT %2 AS NUMARA, SC_NO, SC_GIRTRH AS TARIH, SC_VERENK AS KODU FROM %1
                             WHERE %2 IN (:numaralar) AND SUBE_KODU = :sube ORDER BY SC_NO)")
                      .arg(paper.table, kind == "A" ? "SC_ALB_NO" : "SC_NO");
        }
        const QString type = QString::fromUtf8(kind == "A" ? paper.received : paper.given);
        for (const DbRow& row : Select(sql, {{"numaralar", numbers}, {"sube", Session().GetSubeKodu()}}))
            First(paperByNumber_, wanted + u'|' + row["NUMARA"].AsString(),
                  {type, row["SC_NO"].AsString(), 0,
                   "Kod:" + row["KODU"].AsString() + " Tarih:" + FormatDate(row["TARIH"].AsDate())});
    }

    static QString InvoiceType(const QString& kind)
    {
        static const QHash<QString, QString> types = {
            {"1", "Satış Faturası"}, {"2", "Alış Faturası"},   {"3", "Sat. İrsaliyesi"}, {"4", "Alış İrsaliyesi"},
            {"6", "Müş. Siparişi"},  {"7", "Satıcı Siparişi"}, {"8", "Depo Transfer"},   {"9", "Ambar Giriş"}};
        return types.value(kind, "Fatura");
    }

    static QString BankType(int movement)
    {
        switch (movement) {
        case 13: return "Eft";
        case 14: return "Transfer";
        case 15: return "Virman";
        case 17: return "\tVadeli H.";
        case 18:
        case 47:
        case 48: return "Kredi";
        case 19:
        case 51: return "Faiz";
        default: return "Banka";
        }
    }

    static void First(QHash<QString, DocumentReference>& found, const QString& key, const DocumentReference& reference)
    {
        if (!found.contains(key))
            found.insert(key, reference);
    }

    std::vector<std::pair<QString, QDate>> wanted_;
    QStringList customers_, cash_, cashTimes_, slips_, producers_, bank_;
    QList<QDate> cashDates_;
    QHash<QString, QStringList> papers_;
    QHash<QString, DocumentReference> byKey_, cashByTime_, producerByNumber_, paperByNumber_;
};

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

/// The key of a booked entry: its month, then the source voucher's number and its line as they stood when it was
/// booked, in 20 characters.
QString BookingKeyPrefix(int month)
{
    return "TFRS" + TwoDigits(month);
}

QString BookingKey(int month, const QString& number, int line)
{
    return BookingKeyPrefix(month) + number.rightJustified(15, u'0') + QString::number(line).rightJustified(5, u'0');
}

/// A booking that the closing transfer carried reversed into the next month stays while its reversal stands there:
/// without it the reversal would undo what no longer exists, and at the year's end the closing and the opening have
/// carried it on too. Read while the headers are held, so that a transfer under way has marked them or waits.
void RequireNotCarried(const IfrsDiscountPeriod& period, const QList<VoucherKey>& vouchers)
{
    if (vouchers.isEmpty())
        return;
    QList<Variant> numbers;
    for (const VoucherKey& voucher : vouchers)
        numbers << voucher.number;
    const Period next = Period{period.year, period.month}.Next();
    const DbRow reversal = SelectRow(
        QString(R"(
        SELECT L.FISNO AS KAYNAK, R.FISNO AS TERS
        FROM TAVMAS M JOIN TAVFIS L ON L.YIL_KODU = M.YIL_KODU AND L.AY_KODU = M.AY_KODU AND L.FISNO = M.MAS_FISNO
        JOIN TAVFIS R ON R.YIL_KODU = :sonrakiyil AND R.AY_KODU = :sonrakiay AND R.ENTEGREFKEY = L.ENTEGREFKEY
        JOIN TAVMAS RM ON RM.YIL_KODU = R.YIL_KODU AND RM.AY_KODU = R.AY_KODU AND RM.MAS_FISNO = R.FISNO
        WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.MAS_FISNO IN (:fisler) AND M.%1 = 'X' AND RM.%2 = 'U'
        ORDER BY L.FISNO, R.FISNO LIMIT 1)")
            .arg(spare::tavmas::DevredildiIsareti, spare::tavmas::Defter),
        PeriodParams(period) + Params{{"sonrakiyil", next.year}, {"sonrakiay", next.month}, {"fisler", numbers}});
    if (reversal)
        RaiseWarning(msg::TfrsFisiDevredildi.Format(reversal["KAYNAK"].AsString(), QString::number(next.year),
                                                    QString::number(next.month), reversal["TERS"].AsString()));
}

/// The earlier booking: the IFRS headers of the month that carry the keys of the month's own rows, or a key of the
/// month's bookings whose row went with its line, their lines with them; kept among the deleted vouchers where the
/// company keeps those. A voucher of the month that carries another month's keys, as the reversal of the month before
/// carried into it does, is no booking of this one. Nothing goes while one of them is locked against the user, or
/// dated on a day that the user may not work on.
void RemoveBooking(const IfrsDiscountPeriod& period, const Say& say)
{
    // Taken before the month's vouchers are read: a station that computes or books the month meanwhile has then
    // committed the voucher that this one removes.
    LockVoucherNumbersSaying({period.year, period.month}, [&say](const QString& text) {
        if (say)
            say(text);
    });
    const QString earlier = QString(R"(
        SELECT DISTINCT L.YIL_KODU, L.AY_KODU, L.FISNO, L.TARIH
        FROM TAVMAS M JOIN TAVFIS L ON L.YIL_KODU = M.YIL_KODU AND L.AY_KODU = M.AY_KODU AND L.FISNO = M.MAS_FISNO
        WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.%2 = 'U'
          AND M.MAS_FISNO IN (SELECT F.FISNO FROM TAVFIS F
                              WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay%1
                                AND (EXISTS (SELECT 1 FROM UFRSTAVVADE U WHERE U.YIL_KODU = F.YIL_KODU
                                                AND U.AY_KODU = F.AY_KODU AND U.ENTEGREFKEY = F.ENTEGREFKEY)
                                     OR F.ENTEGREFKEY LIKE :anahtar)))")
                                .arg(BranchCondition(period), spare::tavmas::Defter);
    const QString anyKey = BookingKeyPrefix(period.month) + QString(20, u'_');
    const QList<VoucherKey> vouchers = HoldEarlierVouchers(
        adjustment::IfrsDiscount, Select(earlier, PeriodParams(period) + Params{{"anahtar", anyKey}}));
    RequireNotCarried(period, vouchers);
    const bool keep = DeletedVouchersAreKept();
    for (const VoucherKey& voucher : vouchers) {
        if (keep)
            SilinenKayitLogla(VoucherImage::Read(voucher));
        Execute(QString("DELETE FROM TAVMAS") + kWhereHeader, voucher.ToParams());
    }
    ForgetVoucherKeys(vouchers);
}

/// The month's rows of the lines that the session's books hold: another business unit's rows, and where the books are
/// kept by branch another branch's, are theirs to compute again.
void RemoveRows(const IfrsDiscountPeriod& period)
{
    Execute(QString("DELETE FROM UFRSTAVVADE WHERE YIL_KODU = :yil AND AY_KODU = :ay"
                    " AND EXISTS (SELECT 1 FROM TAVFIS F WHERE F.YIL_KODU = UFRSTAVVADE.YIL_KODU"
                    " AND F.AY_KODU = UFRSTAVVADE.AY_KODU AND F.FISNO = UFRSTAVVADE.FISNO"
                    " AND F.SIRA = UFRSTAVVADE.SIRA%1)")
                .arg(BranchCondition(period)),
            PeriodParams(period));
}

/// The booking writes the listed rows back, so each must still stand as it was listed: on its line, with the account
/// and amounts that the list showed, and the line still on that account. A line deleted since, or written anew as a
/// posting writes its document's lines, took its row with it; a line moved to another number took its row along; a
/// line moved to another account left its row on the old one. The lines found are held until the booking ends, so
/// that none goes or changes meanwhile.
void RequireListedRows(const IfrsDiscountPeriod& period, const std::vector<IfrsDiscountRow>& rows)
{
    if (rows.empty())
        return;
    QHash<QString, DbRow> standing;
    for (const DbRow& row : Select(R"(
            SELECT U.FISNO, U.SIRA, U.HES_KOD, F.HES_KOD AS SATIR_HESABI, U.TUTAR, U.VADETUTAR
            FROM UFRSTAVVADE U
            JOIN TAVFIS F ON F.YIL_KODU = U.YIL_KODU AND F.AY_KODU = U.AY_KODU AND F.FISNO = U.FISNO AND F.SIRA = U.SIRA
            WHERE U.YIL_KODU = :yil AND U.AY_KODU = :ay
            ORDER BY U.FISNO, U.SIRA
            FOR SHARE OF F)",
                                   PeriodParams(period)))
        standing.insert(row["FISNO"].AsString() + u'|' + row["SIRA"].AsString(), row);
    for (const IfrsDiscountRow& row : rows) {
        const DbRow found = standing.value(row.number + u'|' + QString::number(row.line));
        if (!found || found["HES_KOD"].AsString() != row.account || found["SATIR_HESABI"].AsString() != row.account ||
            found["TUTAR"].AsDecimal() != row.amount || found["VADETUTAR"].AsDecimal() != row.discount)
            throw EKovrelWarning(msg::ListelenenSatirDegisti.Format(row.number, row.line));
    }
}

void InsertRows(const std::vector<IfrsDiscountRow>& rows, const IfrsDiscountPeriod& period,
                const std::vector<QString>& keys)
{
    BulkWriter table("TBLUFRSTAVVADE",
                     {"YIL_KODU", "AY_KODU", "FISNO", "SIRA", "BELGE_TIPI", "BELGENO", "BELGESIRA", "BELGEDETAY",
                      "TUTAR", "VADETUTAR", "HES_KOD", "KARSI_KOD", "ISLE", "ENTEGREFKEY"});
    for (size_t index = 0; index < rows.size(); ++index) {
        const IfrsDiscountRow& row = rows[index];
        table.Add({period.year, period.month, row.number, row.line, TextOrNull(row.documentType),
                   TextOrNull(row.documentNumber), row.documentLine, TextOrNull(row.documentDetail), row.amount,
                   row.discount, TextOrNull(row.account), TextOrNull(row.counterAccount), row.book ? "E" : "H",
                   index < keys.size() ? TextOrNull(keys[index]) : Variant()});
    }
    table.Finish();
}

} // namespace

Decimal PresentValue(Decimal amount, Decimal rate, int days, bool monthly, int daysOfYear)
{
    const double period = monthly ? 30 : daysOfYear == 0 ? kUsualDaysOfYear : daysOfYear;
    const double factor = std::pow(1 + rate.ToDouble(), days / period);
    // The factor to eight places would be out by up to half a hundred-millionth, a kuruş on every two million: it is
    // taken to all the places the power has, as a hundred-millionth part of the divisor.
    const Decimal scale(Decimal::kUnitsPerOne);
    return Decimal::MulDiv(amount, scale, Decimal::FromDouble(factor * Decimal::kUnitsPerOne));
}

QDate UfrsTarihi(const IfrsDiscountPeriod& period)
{
    return LastDayOfMonth(period.year, std::clamp(period.month, 1, 12));
}

void UfrsPesineIndirgemeHesapla(const IfrsDiscountPeriod& period, const Say& say)
{
    const AccountingSettings settings = TavSettings();
    const DbRow& parameters = settings.TavParam;
    const bool monthly = parameters["AYLIKYILLIK"].AsString() == "A";
    const int daysOfYear = parameters["YILGUNSAY"].AsInteger();
    const QDate day = UfrsTarihi(period);
    const int rateCurrency = parameters["ORANDOVTIP"].AsInteger();
    const Decimal rate = DovizKuruBulEx(rateCurrency, false, {}, day) / 100;
    const int decimals = VoucherDecimals::Read(12, 276).amount;

    Transaction transaction;
    RemoveBooking(period, say);
    RemoveRows(period);
    // The lines with their counter accounts, of kind 1 for a debit and 2 for a credit.
    const DbRows lines = Select(QString(R"(
        SELECT F.FISNO, F.SIRA, F.TARIH, F.HES_KOD, F.BA, F.TUTAR, F.%2, F.ENTEGREFKEY, U.KARSILIK_HESAP_KODU
        FROM TAVFIS F LEFT JOIN MUPLANUFRS U ON U.HESAP_KODU = F.HES_KOD
                                             AND U.ISLEM_TIPI = CASE WHEN F.BA = '1' THEN 1 ELSE 2 END
        WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.%2 > :mingun%1
        ORDER BY F.FISNO, F.SIRA)")
                                    .arg(BranchCondition(period), spare::tavfis::VadeGunu),
                                PeriodParams(period) + Params{{"mingun", settings.TavMinGun}});
    // Without any rate of the currency every discount would come out as nothing, and the month's earlier result would
    // be replaced by it: the user, who has a rate to enter, hears so and the month stays as it was. Where no line would
    // be discounted, as none is in reach or each is of nothing, the rate takes no part and the month is computed.
    const auto discounted = [](const DbRow& line) {
        return !line["TUTAR"].AsDecimal().IsZero() && line[spare::tavfis::VadeGunu].AsInteger() != 0;
    };
    if (rate.IsZero() && std::ranges::any_of(lines, discounted) &&
        !Exists("SELECT 1 FROM DOVIZ WHERE SIRA = :doviz", {{"doviz", rateCurrency}}))
        RaiseWarning(msg::IndirgemeOraniYok.Format(QString::number(rateCurrency)));
    DocumentReferences documents;
    for (const DbRow& line : lines)
        documents.Want(line["ENTEGREFKEY"].AsString(), line["TARIH"].AsDate());
    documents.Read();
    std::vector<IfrsDiscountRow> rows;
    for (const DbRow& line : lines) {
        const Decimal amount = line["TUTAR"].AsDecimal();
        const Decimal discount =
            amount - PresentValue(amount, rate, line[spare::tavfis::VadeGunu].AsInteger(), monthly, daysOfYear);
        const DocumentReference document = documents.Of(line["ENTEGREFKEY"].AsString(), line["TARIH"].AsDate());
        rows.push_back({.number = line["FISNO"].AsString(),
                        .line = line["SIRA"].AsInteger(),
                        .documentType = document.type,
                        .documentNumber = document.number,
                        .documentLine = document.line,
                        .documentDetail = document.detail,
                        .amount = amount.Round(decimals),
                        .discount = discount.Round(decimals),
                        .account = line["HES_KOD"].AsString(),
                        .counterAccount = line["KARSILIK_HESAP_KODU"].AsString()});
    }
    InsertRows(rows, period, {});
    transaction.Commit();
}

std::vector<IfrsDiscountRow> UfrsSatirlari(const IfrsDiscountPeriod& period)
{
    // The key names the month, not the year: the IFRS voucher of the same month of another year may bear it too.
    std::vector<IfrsDiscountRow> rows;
    for (const DbRow& row : Select(QString(R"(
            SELECT U.*, F.TARIH, B.TARIH AS UFRSTARIH, B.FISNO AS UFRS_FISNO
            FROM UFRSTAVVADE U
            JOIN TAVFIS F ON F.YIL_KODU = U.YIL_KODU AND F.AY_KODU = U.AY_KODU AND F.FISNO = U.FISNO AND F.SIRA = U.SIRA
            LEFT JOIN LATERAL (SELECT L.TARIH, L.FISNO FROM TAVFIS L
                               WHERE L.YIL_KODU = U.YIL_KODU AND L.AY_KODU = U.AY_KODU AND L.ENTEGREFKEY = U.ENTEGREFKEY
                               ORDER BY L.SIRA LIMIT 1) B ON TRUE
            WHERE U.YIL_KODU = :yil AND U.AY_KODU = :ay%1
            ORDER BY U.FISNO, U.SIRA)")
                                       .arg(BranchCondition(period)),
                                   PeriodParams(period)))
        rows.push_back({.date = row["TARIH"].AsDate(),
                        .number = row["FISNO"].AsString(),
                        .line = row["SIRA"].AsInteger(),
                        .documentType = row["BELGE_TIPI"].AsString(),
                        .documentNumber = row["BELGENO"].AsString(),
                        .documentLine = row["BELGESIRA"].AsInteger(),
                        .documentDetail = row["BELGEDETAY"].AsString(),
                        .amount = row["TUTAR"].AsDecimal(),
                        .discount = row["VADETUTAR"].AsDecimal(),
                        .account = row["HES_KOD"].AsString(),
                        .counterAccount = row["KARSI_KOD"].AsString(),
                        .book = row["ISLE"].AsString() == "E",
                        .bookedOn = row["UFRSTARIH"].AsDate(),
                        .bookedIn = row["UFRS_FISNO"].AsString()});
    return rows;
}

void UfrsSecimleriSakla(const IfrsDiscountPeriod& period, const std::vector<IfrsDiscountRow>& rows)
{
    Transaction transaction;
    for (const IfrsDiscountRow& row : rows)
        Execute(R"(UPDATE UFRSTAVVADE SET KARSI_KOD = :karsi, ISLE = :isle
                   WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno AND SIRA = :sira)",
                PeriodParams(period) + Params{{"karsi", TextOrNull(row.counterAccount)},
                                              {"isle", row.book ? "E" : "H"},
                                              {"fisno", row.number},
                                              {"sira", row.line}});
    transaction.Commit();
}

std::optional<VoucherKey> UfrsFisOlustur(const IfrsDiscountPeriod& period, const std::vector<IfrsDiscountRow>& rows,
                                         const Say& say)
{
    const QDate day = UfrsTarihi(period);
    AdjustmentVouchers vouchers(adjustment::IfrsDiscount, {.date = day, .period = Period{period.year, period.month}});
    std::vector<QString> keys;
    const std::vector<VoucherKey> written = RunAdjustment(
        vouchers,
        [&] {
            RemoveBooking(period, say);
            RequireListedRows(period, rows);
            RemoveRows(period);
            vouchers.StartVoucher(QString("%1-%2. AY TFRS FİŞİ").arg(period.year).arg(TwoDigits(period.month)));
            // The source lines' sides, projects and company-currency amounts, read once.
            QHash<QString, DbRow> sources;
            for (const DbRow& row : Select(QString("SELECT F.FISNO, F.SIRA, F.BA, F.PROJE_KODU, F.FIRMADOVTIP, "
                                                   "F.FIRMADOVTUT FROM TAVFIS F "
                                                   "WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.%2 > 0%1")
                                               .arg(BranchCondition(period), spare::tavfis::VadeGunu),
                                           PeriodParams(period)))
                sources.insert(row["FISNO"].AsString() + u'|' + row["SIRA"].AsString(), row);
            const bool projects = Session().ProjeUygulamasi;
            const int currency = Session().Firma_Dov_Tipi;
            for (const IfrsDiscountRow& row : rows) {
                if (!row.book) {
                    keys.push_back({});
                    continue;
                }
                const DbRow source = sources.value(row.number + u'|' + QString::number(row.line));
                const Side side = source["BA"].AsString() == "1" ? Side::Debit : Side::Credit;
                const QString text = row.documentNumber.isEmpty()
                                         ? row.number + " Nolu Fiş Reeskontu"
                                         : row.documentNumber + " Nolu " + row.documentType + " Reeskontu";
                const QString key = BookingKey(period.month, row.number, row.line);
                // The IFRS ledger holds the line in the company's currency: where the line carries an amount in it, its
                // discount is that amount's, in the proportion of the listed discount to the line's amount.
                const Decimal companyAmount = source["FIRMADOVTUT"].AsDecimal();
                const Decimal discount =
                    source["FIRMADOVTIP"].AsInteger() == currency && !companyAmount.IsZero() && !row.amount.IsZero()
                        ? Decimal::MulDiv(companyAmount, row.discount, row.amount)
                        : row.discount;
                // The account on the other side of its line, the counter account on the line's own; the discount in
                // the currency and company-currency columns only.
                std::vector<TavFis_rec> entry;
                for (const auto& [account, sign] : {std::pair{row.account, Signed(Opposite(side), 1)},
                                                    std::pair{row.counterAccount, Signed(side, 1)}}) {
                    TavFis_rec line = vouchers.Line(account, AmountColumn::CompanyCurrency, discount * sign, text);
                    line.DOVIZTIP = currency;
                    line.DOVIZTUT = line.FIRMADOVTUT;
                    line.ENTEGREFKEY = key;
                    line.PROJE_KODU = projects ? source["PROJE_KODU"].AsString() : QString();
                    entry.push_back(std::move(line));
                }
                vouchers.AddEntry(std::move(entry));
                keys.push_back(key);
            }
            InsertRows(rows, period, keys);
        },
        say);
    return written.empty() ? std::nullopt : std::optional(written.front());
}

} // namespace tavelmor
