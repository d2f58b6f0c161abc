/*
 * Chooses the voucher that a posting joins, or opens a new one. `DayVoucher` and `InvoiceVoucher`
 * each state which lines a fitting voucher must have, and `LastVoucher` adds the limits of branch,
 * user and transaction type before it takes the highest number. A voucher that must stay as it is
 * gets dropped from the result, and an empty result leaves the caller to call `Open`. The search
 * goes by lines, so a header fresh from `Open` isn't found until a line of it is stored;
 * `DeleteIfEmpty` removes one that got none.
 */
#include "ledger/posting/posting_vouchers.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/messages.h"

#include <QHash>

namespace tavelmor {

namespace msg {
constexpr Message KasaTahsil{1208, 13};
constexpr Message KasaTediye{1209, 13};
constexpr Message MusteriBorc{1210, 13};
constexpr Message MusteriAlacak{1211, 13};
constexpr Message SaticiBorc{1212, 13};
constexpr Message SaticiAlacak{1213, 13};
constexpr Message Dekont{1214, 13};
constexpr Message KullaniciNo{1215, 13};
} // namespace msg

namespace {

VoucherType TypeFor(const QString& postingCode)
{
    // Only the two cash codes have a type of their own. `HasTypeFor` compares through this
    // mapping, so a voucher opened for CB also fits DD: both are journals.
    return postingCode == "KA"   ? VoucherType::Payment
           : postingCode == "KB" ? VoucherType::Receipt
                                 : VoucherType::Journal;
}

QString HeaderText(const QString& postingCode)
{
    static const QHash<QString, Message> texts = {
        {"KB", msg::KasaTahsil}, {"KA", msg::KasaTediye},   {"CB", msg::MusteriBorc}, {"CA", msg::MusteriAlacak},
        {"SB", msg::SaticiBorc}, {"SA", msg::SaticiAlacak}, {"DD", msg::Dekont}};
    return texts.value(postingCode).Text();
}

bool VouchersAreAudited()
{
    return GetPrgParamBool("TAVELMOR", "DOGRUDANAKTARIMDENETLE");
}

bool IsInvoiceLine(const Enteg_rec& line)
{
    // For DD the letters FT must be the ninth and tenth characters, as in `11$12345FT`. The
    // patterns in `InvoiceVoucher` describe the same three kinds of key, with five underscores for
    // the five characters between, and have to change together with these.
    const QString& key = line.EntegrefKey;
    return line.Belge_Tipi == "Fatura" &&
           ((line.MGecDK == "CB" && key.startsWith("011")) || (line.MGecDK == "CA" && key.startsWith("012")) ||
            (line.MGecDK == "DD" && key.startsWith("11$") && key.mid(8, 2) == "FT"));
}

bool ReceiptsPostedAcrossBranches(QDate date)
{
    // The join runs only if the date has a receipt marked 'E' at all. When it finds a line stored
    // under a branch other than its receipt's, `DayVoucher` searches without the branch limit.
    return Exists("SELECT 1 FROM DEKOTRA WHERE TARIH = :tarih AND SUBEGIRILECEK = 'E'", {{"tarih", date}}) &&
           Exists(R"(SELECT 1 FROM TAVFIS F JOIN DEKOTRA D ON D.TARIH = F.TARIH AND D.ENTEGREFKEY = F.ENTEGREFKEY
                     WHERE F.TARIH = :tarih AND F.SUBE_KODU <> D.SUBE_KODU)",
                  {{"tarih", date}});
}

/// A voucher that takes no other document's lines: the official journal book shows it, in one ledger or the other, as
/// it was printed, and would not show them under its entry; or it is locked against the user's changes.
bool KeptAsItIs(const std::optional<VoucherKey>& key)
{
    // False without a key, so callers still have to test for one. COALESCE lets a missing journal
    // number count as 0, which is not printed.
    return key && (Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader +
                              "AND (COALESCE(RES_YEVM_NO, 0) >= 1 OR COALESCE(IAS_RES_YEVM_NO, 0) >= 1)",
                          key->ToParams()) ||
                   !LockedVouchers({*key}, Access::Change).isEmpty());
}

} // namespace

GatheringRules GatheringRules::Read()
{
    const DbRow row = SelectRow("SELECT * FROM TAVAPRM");
    const auto is = [&](const char* column) { return row[column].AsString() == "E"; };
    // Days and number of invoices, parted by a semicolon: "7;50" lets 7 days share a voucher of up
    // to 50 invoices. A part that is missing reads as 0; without days `InvoiceVoucher` finds
    // nothing, and with "7" alone no voucher is below the limit.
    const QString invoices = GetCustomParamValue("TAVELMOR", "EDEFTERFATURAAYNIFIS");
    return {.gunBazinda = is("GUNBAZAKTARIM"),
            .kulbazinda = is("KULBAZAKTARIM"),
            .islemtipbazinda = is("ISLEMTIPIBAZAKTARIM"),
            .gunFisNo = is("GUNBAZFISNO"),
            .subeBazinda = is(spare::tavaprm::SubeBazindaFisNo),
            .EDefterFatGun = invoices.section(u';', 0, 0).toInt(),
            .EDefterFatAdet = invoices.section(u';', 1, 1).toInt()};
}

PostingVouchers::PostingVouchers(const GatheringRules& rules, const PackAccountData& accounts, int branch,
                                 QString transactionType)
    : rules_(rules), accounts_(accounts), branch_(branch), transactionType_(std::move(transactionType))
{
}

std::optional<VoucherKey> PostingVouchers::LastVoucher(QDate date, QString condition, const Params& params,
                                                       bool ownBranch) const
{
    // The limits are appended with AND, so a caller's condition that contains OR must come in its
    // own brackets, or the limits would bind to its last part only.
    if (accounts_.SubeliTav && ownBranch)
        condition += " AND SUBE_KODU = :sube";
    // The branch is padded to five digits: branch 12 looks for numbers like `00012%`.
    if (rules_.subeBazinda)
        condition += " AND FISNO LIKE :onek";
    if (rules_.kulbazinda)
        condition += " AND KULL_ID = :kullanici";
    // Lines without a transaction type are stored with NULL, which an equals sign would never
    // match.
    if (rules_.islemtipbazinda)
        condition += transactionType_.isEmpty() ? " AND ISLEMTIPI IS NULL" : " AND ISLEMTIPI = :islem";

    VoucherKey key{Period::Of(date)};
    // The parameters are passed in full, whether or not the condition names each of them. Without
    // a matching line MAX gives NULL, which arrives as an empty number and is returned as no
    // voucher.
    key.number =
        SelectValue("SELECT MAX(FISNO) FROM TAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND " + condition,
                    key.ToParams(params + Params{{"sube", branch_},
                                                 {"onek", QString(PadLeft(QString::number(branch_), 5, u'0') + "%")},
                                                 {"kullanici", Session().GetKullaniciNo()},
                                                 {"islem", transactionType_}}))
            .AsString();
    return key.number.isEmpty() ? std::nullopt : std::optional(key);
}

std::optional<VoucherKey> PostingVouchers::DayVoucher(const QString& postingCode, QDate date,
                                                      const QString& description) const
{
    const bool other = postingCode == "DD";
    QString condition = "TARIH = :tarih AND (MGECDK = :kod";
    // Cash lines may be stored without a posting code; those are recognised by how their
    // description begins.
    if (IsCashCode(postingCode))
        condition += " OR (MGECDK IS NULL AND ACIKLAMA LIKE 'GÜNLÜK KASA%')";
    condition += ")";
    // Unless days are gathered, such a posting joins only a voucher with a line whose description
    // ends in the same words.
    if (other && description.contains("TALEP FISI") && !rules_.gunBazinda)
        condition += " AND ACIKLAMA LIKE '%TALEP FISI'";
    if (other && Session().GetUrunTipi() == ptPayroll && rules_.gunBazinda)
        condition += " AND ENTEGREFKEY LIKE 'KZP%'";
    // The last argument lifts the branch limit for DD alone, in a ledger kept by branch, and the
    // receipts are queried only in that case.
    const std::optional<VoucherKey> key =
        LastVoucher(date, condition, {{"tarih", date}, {"kod", postingCode}},
                    !(other && accounts_.SubeliTav && ReceiptsPostedAcrossBranches(date)));
    // Only the voucher with the highest number is judged. If it has to stay as it is, no lower one
    // is tried.
    return KeptAsItIs(key) ? std::nullopt : key;
}

std::optional<VoucherKey> PostingVouchers::InvoiceVoucher(const Enteg_rec& line) const
{
    const int days = rules_.EDefterFatGun;
    if (days <= 0 || !IsInvoiceLine(line))
        return {};
    // Spans are counted from the first of the month, by whole-number division. With 7 days, the
    // 30th of January gives 29 / 7 * 7 = 28, so the span starts on the 29th; it would run to the
    // 4th of February and is cut at the 31st, as a voucher belongs to one month.
    const QDate first = FirstDayOfMonth(line.Tarih).addDays((line.Tarih.day() - 1) / days * days);
    const QDate last = std::min(first.addDays(days - 1), LastDayOfMonth(line.Tarih));
    const std::optional<VoucherKey> key = LastVoucher(line.Tarih,
                                                      R"(TARIH BETWEEN :ilk AND :son
                       AND (ENTEGREFKEY LIKE '011%' OR ENTEGREFKEY LIKE '012%' OR ENTEGREFKEY LIKE '11$_____FT%'))",
                                                      {{"ilk", first}, {"son", last}}, true);
    if (!key || KeptAsItIs(key))
        return {};
    // An invoice has several lines with one key, hence DISTINCT. With a limit of 50, a voucher
    // with 49 invoices takes one more and one with 50 is full.
    const int invoices =
        SelectValue(QString("SELECT COUNT(DISTINCT ENTEGREFKEY) FROM TAVFIS") + kWhereLines, key->ToParams())
            .AsInteger();
    return invoices < rules_.EDefterFatAdet ? key : std::nullopt;
}

VoucherKey PostingVouchers::Open(const QString& postingCode, QDate date) const
{
    // A ledger kept by branch and the payroll product number each branch's vouchers apart.
    // Otherwise the prefix is `MerkezKodu`, unless the rules want the branch in the number.
    const bool ownNumbers = accounts_.SubeliTav || Session().GetUrunTipi() == ptPayroll;
    const NumberScheme scheme{.prefix = ownNumbers || rules_.subeBazinda ? branch_ : accounts_.MerkezKodu,
                              .ownVouchersOnly = ownNumbers,
                              .prefixed = rules_.subeBazinda,
                              .dayBased = rules_.gunFisNo,
                              .startsAtPrefix = true};
    const Period period = Period::Of(date);
    const VoucherKey key{period, DrawVoucherNumber(period, date, scheme)};
    const QString user = msg::KullaniciNo.Text() + " " + QString::number(Session().GetKullaniciNo());
    // The header is stored before any of its lines. Where vouchers are audited it starts with 'H',
    // while `IsAudited` looks for 'E', so a new voucher can take lines.
    InsertRow("TBLTAVMAS",
              {{"YIL_KODU", period.year},
               {"AY_KODU", period.month},
               {"MAS_FISNO", key.number},
               {"FISTIP", TypeFor(postingCode)},
               {"MASACIK1", TextOrNull(HeaderText(postingCode), 50)},
               {"MASACIK3", accounts_.User_Sor ? Variant(user) : Variant()},
               {"VERSIYON", "5.0@0"},
               {"SUBE_KODU", branch_},
               {spare::tavmas::Denetim, VouchersAreAudited() && IsVersionAtLeast(5, 0, 12) ? Variant("H") : Variant()},
               {spare::tavmas::AktarimNo, 0},
               {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
               {"KAYITTARIHI", Now()}});
    return key;
}

bool PostingVouchers::HasTypeFor(const VoucherKey& key, const QString& postingCode)
{
    return SelectValue(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, key.ToParams()) ==
           Variant(TypeFor(postingCode));
}

bool PostingVouchers::IsAudited(const VoucherKey& key)
{
    // With the parameter off there is no query, and even a voucher marked 'E' doesn't count as
    // audited.
    return VouchersAreAudited() &&
           Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "AND " + spare::tavmas::Denetim + " = 'E'",
                  key.ToParams());
}

int PostingVouchers::LastLineNumber(const VoucherKey& key)
{
    // Reads the table and not the view, which hides lines of other branches: their numbers are
    // taken too and must not be given out again.
    return SelectValue(QString("SELECT MAX(SIRA) FROM TBLTAVFIS") + kWhereLines, key.ToParams()).AsInteger();
}

bool PostingVouchers::DeleteIfEmpty(const VoucherKey& key)
{
    // Asks the table: the header would take along lines of other branches that the view hides.
    if (Execute(QString("DELETE FROM TAVMAS") + kWhereHeader + "AND NOT EXISTS (SELECT 1 FROM TBLTAVFIS" + kWhereLines +
                    ")",
                key.ToParams()) == 0)
        return false;
    // Reached only when the header was deleted. A voucher that still has lines, or has no header,
    // returns false above and keeps its keys.
    ForgetVoucherKeys({key});
    return true;
}

} // namespace tavelmor
