#include "ledger/period/reflection_run.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/reflection.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"

#include <QSet>

namespace tavelmor {

namespace {

QList<ReflectionDefinition> DefinitionsInUse(const ReflectionRequest& request)
{
    QString sql = "SELECT Y.TAVELMOR_KODU, P.AGM, Y.YANSITMA_KODU FROM " + request.group.Table() +
                  " Y JOIN MUPLAN P ON P.HESAP_KODU = Y.TAVELMOR_KODU WHERE Y.KONTROL = '1'";
    if (!request.firstAccount.isEmpty())
        sql += " AND Y.TAVELMOR_KODU >= :ilk";
    if (!request.lastAccount.isEmpty())
        sql += " AND Y.TAVELMOR_KODU <= :son";
    sql += " ORDER BY Y.TAVELMOR_KODU, CASE Y.ISLETME_KODU WHEN :isletme THEN 0 ELSE 1 END";

    QList<ReflectionDefinition> definitions;
    for (const DbRow& row : Select(
             sql, {{"ilk", request.firstAccount}, {"son", request.lastAccount}, {"isletme", Session().Isletme_Kodu}})) {
        // The holding sees every unit's definitions, and must still close an account only once.
        if (definitions.isEmpty() || definitions.last().account != row[0].AsString())
            definitions << ReflectionDefinition{row[0].AsString(), row[1].AsString(), row[2].AsString()};
    }
    return definitions;
}

/// The project and the reference of each account's first line in the period. Where the books are kept by branch,
/// among the lines of the branch whose balances are closed: another branch's reference is not that branch's to carry.
QHash<QString, DbRow> FirstLines(const QList<MonthStretch>& months, std::optional<int> branch)
{
    QHash<QString, DbRow> lines;
    for (const DbRow& row : Select(QString(R"(
            SELECT * FROM (SELECT HES_KOD, PROJE_KODU, REF_KOD,
                                  ROW_NUMBER() OVER (PARTITION BY HES_KOD ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA) AS YER
                           FROM TAVFIS WHERE %1%2) F WHERE YER = 1)")
                                       .arg(MonthsCondition(months), branch ? " AND SUBE_KODU = :sube" : ""),
                                   {{"sube", branch.value_or(0)}}))
        lines.insert(row["HES_KOD"].AsString(), row);
    return lines;
}

bool Covers(const QList<MonthStretch>& months, Period period)
{
    return std::ranges::any_of(months, [period](const MonthStretch& stretch) {
        return stretch.year == period.year && stretch.first <= period.month && period.month <= stretch.last;
    });
}

/// Builds the vouchers of one request.
class ReflectionRun {
public:
    explicit ReflectionRun(const ReflectionRequest& request)
        : request_(request), definitions_(DefinitionsInUse(request))
    {
    }

    Voucher Build(int branch, const std::function<void(const QString&)>& progress) const
    {
        Voucher voucher{.date = request_.date,
                        .type = request_.group.voucherType,
                        .MASACIK1 = QString("%1 Hesaplar Yansıtma Fişi").arg(request_.group.number),
                        .branch = branch};
        const std::optional<int> ownBooks = Session().SubeliTavelmor ? std::optional(branch) : std::nullopt;
        ReflectionBalances balances(request_.months, ReflectionBounds::Project(request_.project), ownBooks);
        const QHash<QString, DbRow> firstLines = request_.project.isEmpty() || request_.reference.isEmpty()
                                                     ? FirstLines(request_.months, ownBooks)
                                                     : QHash<QString, DbRow>();
        const bool withinPeriod = Covers(request_.months, Period::Of(request_.date));
        WalkReflections(definitions_, balances, [&](const ReflectionLine& line) {
            progress(line.account);
            AddLine(voucher, line, firstLines);
            // What lands on an account whose turn is still to come is carried further.
            if (withinPeriod)
                balances.Add(line.account, line.kind, line.Signed());
        });
        return voucher;
    }

private:
    QString Description(ReflectionKind kind) const
    {
        if (kind == rkOrdinary)
            return request_.description;
        return kind == rkTermAdjustment ? "ENFLASYONA GÖRE DÜZELTME VADE" : "ENFLASYONA GÖRE DÜZELTME";
    }

    void AddLine(Voucher& voucher, const ReflectionLine& source, const QHash<QString, DbRow>& firstLines) const
    {
        const ReflectionAmounts& amounts = source.amounts;
        const QString description = Description(source.kind);
        const int companyCurrency = amounts.company.IsZero() ? 0 : Session().Firma_Dov_Tipi;
        // Both halves of a balance that was split name the company's currency.
        if (companyCurrency != 0 && !voucher.lines.empty()) {
            TavFis_rec& previous = voucher.lines.back();
            if (previous.HES_KOD == source.account && previous.ACIKLAMA == description)
                previous.FIRMADOVTIP = companyCurrency;
        }

        TavFis_rec& line =
            voucher.Add(source.account, source.debit ? Side::Debit : Side::Credit, amounts.local, description);
        line.MIKTAR = amounts.quantity;
        line.DOVIZTUT = amounts.currency;
        line.FIRMADOVTIP = companyCurrency;
        line.FIRMADOVTUT = amounts.company;
        line.EVRAKTARIHI = request_.date;
        const DbRow first = firstLines.value(source.account);
        line.PROJE_KODU = request_.project.isEmpty() ? first["PROJE_KODU"].AsString() : request_.project;
        line.REF_KOD = request_.reference.isEmpty() ? first["REF_KOD"].AsString() : request_.reference;
    }

    const ReflectionRequest& request_;
    QList<ReflectionDefinition> definitions_;
};

} // namespace

QList<VoucherKey> YanFisOlustur(const ReflectionRequest& request, const std::function<void(const QString&)>& progress)
{
    Transaction transaction;
    // Before the balances are read, so that two stations cannot both reflect the same ones.
    LockUntilTransactionEnds("YANSITMA");
    const ReflectionRun run(request);
    // The last account read, which the window shows again once a wait for the month's numbers has ended.
    QString shown;
    const auto showing = [&](const QString& account) {
        shown = account;
        progress(account);
    };
    QList<Voucher> vouchers;
    QSet<int> done;
    for (const int branch : request.branches) {
        if (done.contains(branch))
            continue;
        done << branch;
        vouchers << run.Build(branch, showing);
    }
    // The month's numbers, which another station's work, as a renumbering by date, may hold for a while: the window
    // says so until they are free.
    if (LockVoucherNumbersSaying(Period::Of(request.date), progress))
        progress(shown);
    QList<VoucherKey> written;
    for (Voucher& voucher : vouchers) {
        if (written.isEmpty())
            voucher.number = request.number;
        if (const std::optional<VoucherKey> key = WriteVoucher(std::move(voucher), {.SUBELI = false}))
            written << *key;
    }
    transaction.Commit();
    return written;
}

} // namespace tavelmor
