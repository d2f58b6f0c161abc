#include "ledger/valuation/exchange_differences.h"

#include "core/db/bounded_lock.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exchange_rate.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/accounts/chart_fields.h"
#include "ledger/posting/ledger_options.h"
#include "ledger/posting/provider.h"
#include "ledger/posting/voucher.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

#include <QHash>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{706};
constexpr Message BorcToplami{795};
constexpr Message AlacakToplami{796};
constexpr Message ProjeKodu{1222};
constexpr Message ProjeAciklamasi{1223};
constexpr Message DovizTipi{1233};
constexpr Message KurFarki{1388};
constexpr Message BorcBakiye{2430};
constexpr Message AlacakBakiye{2431};
constexpr Message DovizBorc{2432};
constexpr Message DovizAlacak{2433};
constexpr Message DovizBorcBakiye{2434};
constexpr Message DovizAlacakBakiye{2435};
constexpr Message Kur{273, 37};
constexpr Message KurTarihi{574, 37};
constexpr Message HesapTanimsiz{334};
constexpr Message RaporTamamlandi{1028};
constexpr Message EntegrasyonKapaliSilinecekYok{14729};
constexpr Message KurFarkiIslemiBekleniyor{14971};
constexpr Message ProjeAralikDisinda{15073};
constexpr Message DovizAralikDisinda{15074};
constexpr Message TarihAralikDisinda{15091};
constexpr Message EntegrasyonKapaliSilinmedi{15092};
constexpr Message ProjesizSatirlar{15093};
constexpr Message KuruBulunmayanDoviz{15075};
constexpr Message EntegrasyonKapaliIslenmedi{15076};
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
} // namespace msg

constexpr const char* kDescription = "KUR FARKI";

/// The difference of one account and currency at the new rate: a debit raises the account, a credit lowers it.
struct Difference {
    Decimal debit;
    Decimal credit;

    /// Debit positive.
    Decimal Signed() const { return debit - credit; }
};

/// The foreign balance at the rate is taken in the liras that a voucher holds: a balance that falls half a kuruş
/// between two would otherwise be posted to one side, and the next run would post the kuruş back, run after run.
Difference DifferenceOf(Decimal b, Decimal a, Decimal db, Decimal da, Decimal rate, int places)
{
    const Decimal atRate = ((db - da) * rate).Round(places);
    Difference difference;
    if (b - a > 0) {
        const Decimal d = (b - a) - atRate;
        (d > 0 ? difference.credit : difference.debit) = d.Abs();
    } else {
        const Decimal d = (a - b) + atRate;
        (d > 0 ? difference.debit : difference.credit) = d.Abs();
    }
    return difference;
}

/// The obligation letters of CREF1 to CREF5, whose accounts demand a reference code.
QString ReferenceClasses()
{
    const AccountingSettings settings = TavSettings();
    if (!settings.Is("REF"))
        return {};
    QString letters;
    for (int index = 1; index <= 5; ++index)
        letters += settings.TavParam[QString("CREF%1").arg(index)].AsString().trimmed().left(1).toUpper();
    return letters;
}

class ExchangeDifferenceRun {
public:
    ExchangeDifferenceRun(const ExchangeDifferenceOptions& options, ReportWriter& report)
        : options_(options), report_(report), classes_(ReferenceClasses())
    {
        const auto demands = [this](const QString& account) {
            return DemandsReference(
                SelectValue("SELECT HS_BLKZ FROM MUPLAN WHERE HESAP_KODU = :kod AND AGM = 'M'", {{"kod", account}})
                    .AsString());
        };
        gainDemands_ = demands(options.gainAccount);
        lossDemands_ = demands(options.lossAccount);
    }

    QStringList Run()
    {
        const bool byProject = options_.range.byProject;
        report_.SetColumns(
            {TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi),
             TextColumn(msg::ProjeKodu).Linked(ActProje).When(byProject),
             TextColumn(msg::ProjeAciklamasi).When(byProject), AmountColumn(msg::BorcToplami).Summed(),
             AmountColumn(msg::AlacakToplami).Summed(), AmountColumn(msg::BorcBakiye).Summed(),
             AmountColumn(msg::AlacakBakiye).Summed(), TextColumn(msg::DovizTipi),
             NumberColumn(msg::DovizBorc, ndstDovTutar).Summed(), NumberColumn(msg::DovizAlacak, ndstDovTutar).Summed(),
             NumberColumn(msg::DovizBorcBakiye, ndstDovTutar).Summed(),
             NumberColumn(msg::DovizAlacakBakiye, ndstDovTutar).Summed(), AmountColumn(msg::KurFarki).Summed(),
             NumberColumn(msg::Kur, ndstKur), DateColumn(msg::KurTarihi)});
        report_.Titles();
        // Nothing of the run reads the posted lines again: the server counts them once the run is done.
        provider_ = TOrvantakProviderFactory::createARProvider({.InTransaction = true, .CountLinesLater = true});
        // The worker touches no window, so the posted voucher is not offered for printing.
        provider_->CanDoPrint = false;
        // The defaults of a posting line ask the database for the cash register; once is enough.
        blank_ = InitEntegRec();
        for (const DbRow& row : Totals()) {
            const QString account = row["HES_KOD"].AsString();
            report_.SetStatus(FormatDateTime(Now()) + " " + msg::HesapKodu.Text() + " " + account);
            const int currency = row["DOVIZTIP"].AsInteger();
            const Decimal b = row["BORCTOP"].AsDecimal(), a = row["ALACTOP"].AsDecimal();
            const Decimal db = row["DOVBORCTOP"].AsDecimal(), da = row["DOVALACTOP"].AsDecimal();
            const Decimal rate = RateOf(currency);
            // Lines without a foreign amount, as the gain and loss accounts' own, or a currency without a rate, have
            // nothing to revalue: their difference is none, as it is posted, and not their whole local balance. A
            // foreign amount counts on either side whatever its sign: negative lines that correct others can bring a
            // side's sum to nothing or below while the account still holds a balance in the currency.
            const bool foreign = db != 0 || da != 0;
            const bool revalued = foreign && rate > 0;
            const Difference difference = revalued ? DifferenceOf(b, a, db, da, rate, places_) : Difference{};
            if (rate <= 0 && foreign && !unrated_.contains(currency))
                unrated_ << currency;
            if (difference.debit + difference.credit > 0 && options_.post)
                Post(row, difference);
            report_.Detail({account, row["HS_ADI"], byProject ? row["PROJE_KODU"] : Variant(),
                            byProject ? row["PROJE_ACIKLAMA"] : Variant(), b, a, b > a ? b - a : Decimal(),
                            b > a ? Decimal() : a - b, QString::number(currency), db, da, db > da ? db - da : Decimal(),
                            db > da ? Decimal() : da - db, difference.Signed(), ReportCell(rate).As(ndstKur),
                            options_.rateDate});
        }
        if (!unrated_.isEmpty()) {
            QStringList currencies;
            for (const int currency : std::as_const(unrated_))
                currencies << QString::number(currency);
            notes_ << msg::KuruBulunmayanDoviz.Format(FormatDate(options_.rateDate), currencies.join(", ")).Text();
        }
        if (unposted_ > 0)
            notes_ << msg::EntegrasyonKapaliIslenmedi.Format(FormatNumber(Decimal(unposted_), 0)).Text();
        if (options_.post && provider_->AccCount() > 0) {
            provider_->ProcessNewRecord(Session().GetSubeKodu());
            if (!provider_->LastError().isEmpty())
                RaiseWarning(provider_->LastError());
        }
        report_.Total(report_.GrandTotal());
        report_.SetStatus(msg::RaporTamamlandi);
        return notes_;
    }

private:
    bool DemandsReference(const QString& obligation) const
    {
        return !options_.reference.isEmpty() && !obligation.isEmpty() && classes_.contains(obligation.left(1));
    }

    /// One statement for all accounts and currencies, whatever their number.
    DbRows Totals() const
    {
        Params params;
        const bool byProject = options_.range.byProject;
        const QString project = byProject ? ", F.PROJE_KODU, P.PROJE_ACIKLAMA" : "";
        const QString projectJoin =
            byProject ? " LEFT JOIN PROJE P ON P.PROJE_KODU = F.PROJE_KODU AND P.TUR = 'M'" : "";
        QString where = options_.range.Where(params, "F");
        // The IFRS ledger's vouchers hold its discounts in the currency columns without liras: they are no foreign
        // amounts of the books, which would take them for a balance to revalue and post their worth in liras.
        where += OutsideIfrsLedger("F");
        // The user's sort order, then each account's currencies in their order, as without one.
        const Criteria& criteria = options_.range.criteria;
        QString sorted;
        for (const SortLevel& level : criteria.levels)
            sorted += ", " + criteria.fields[level.field].sql;
        QString order = criteria.OrderBy({"F.HES_KOD", "F.DOVIZTIP"});
        if (!criteria.levels.isEmpty())
            order += ", F.HES_KOD, F.DOVIZTIP";
        return Select(QString(R"(
            SELECT F.HES_KOD, F.DOVIZTIP, M.HS_ADI, M.HS_BLKZ%1,
                   SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE 0 END) AS BORCTOP,
                   SUM(CASE WHEN F.BA = '2' THEN F.TUTAR ELSE 0 END) AS ALACTOP,
                   SUM(CASE WHEN F.BA = '1' THEN F.DOVIZTUT ELSE 0 END) AS DOVBORCTOP,
                   SUM(CASE WHEN F.BA = '2' THEN F.DOVIZTUT ELSE 0 END) AS DOVALACTOP
            FROM TAVFIS F JOIN %2 ON M.HESAP_KODU = F.HES_KOD%3
            WHERE %4
            GROUP BY F.HES_KOD, F.DOVIZTIP, M.HS_ADI, M.HS_BLKZ%1%5)")
                              .arg(project, ChartFieldSource(criteria, options_.range.allBranches, kChartAlias),
                                   projectJoin, where, sorted) +
                          order + (byProject ? ", F.PROJE_KODU" : ""),
                      params);
    }

    Decimal RateOf(int currency)
    {
        if (!rates_.contains(currency))
            rates_.insert(currency, KurBul(currency, options_.rateKind, options_.rateDate));
        return rates_.value(currency);
    }

    QString KeyOf(const QString& account, int currency, const QString& project) const
    {
        const QDate day = options_.rateDate;
        QString key = SetEntegRefKeyModul() + QString("272").rightJustified(3, u'0') + account +
                      QString::number(day.year()) + QString::number(day.month()) + QString::number(day.day()) + "D" +
                      QString::number(currency) + FormatDateTime(Now());
        if (options_.range.byProject)
            key = key.left(50) + "PK" + project;
        return key.left(50);
    }

    /// The account's line and its counter line, or nothing where integration is off; a line that cannot be made is
    /// told, and the run goes on with the next account.
    void Post(const DbRow& row, const Difference& difference)
    {
        if (!Session().Mh_Hes_Ent) {
            ++unposted_;
            return;
        }
        try {
            const QString account = row["HES_KOD"].AsString();
            const int currency = row["DOVIZTIP"].AsInteger();
            Enteg_rec line = blank_;
            line.MGecDK = "DD";
            line.KayitTipi = provider_->OldRecFound() ? StagingState::Reposted : StagingState::New;
            line.Tarih = options_.rateDate;
            line.Kod = account;
            line.Aciklama = kDescription;
            line.Tutar = difference.Signed();
            line.Doviz_Tipi = currency;
            line.DovTut = 0;
            line.TavRefKod = DemandsReference(row["HS_BLKZ"].AsString()) ? options_.reference : QString();
            line.EntegrefKey =
                KeyOf(account, currency, options_.range.byProject ? row["PROJE_KODU"].AsString() : QString());
            line.KaynakDovKurBilgisi = GetBFormDovizKurTipi(RateSourceKind::Other);
            line.modulchoice = "Tav.Hesapları Kur Farkı";
            line.proje_kodu = options_.range.byProject ? row["PROJE_KODU"].AsString() : QString();
            EntegRecTamamla(line);
            if (line.Kod.isEmpty())
                RaiseWarning(line.Kod + msg::HesapTanimsiz.Text());
            Enteg_rec counter = line;
            const bool debit = difference.Signed() > 0;
            counter.Kod = debit ? options_.gainAccount : options_.lossAccount;
            if (debit ? gainDemands_ : lossDemands_)
                counter.TavRefKod = options_.reference;
            counter.Tutar = -line.Tutar;
            if (counter.Kod.isEmpty())
                RaiseWarning(counter.Kod + msg::HesapTanimsiz.Text());
            provider_->AddToAccList(line);
            provider_->AddToAccList(counter);
        } catch (const EAbort&) {
            throw;
        } catch (const EDatabaseError&) {
            // The server's refusal ends the transaction, so the run cannot go on to the next account: the report
            // tells it in the program's words, with the server's text folded away.
            throw;
        } catch (const Exception& error) {
            Tell(error.Message);
        }
    }

    const ExchangeDifferenceOptions& options_;
    ReportWriter& report_;
    const QString classes_;
    bool gainDemands_ = false;
    bool lossDemands_ = false;
    std::unique_ptr<TBaseARProvider> provider_;
    Enteg_rec blank_;
    QHash<int, Decimal> rates_;
    QList<int> unrated_;
    QStringList notes_;
    const int places_ = VoucherDecimals::Read().amount;
    int unposted_ = 0;
};

/// Why a line of a posting to be removed lies outside the range: what the user has to widen.
Caption OutsideOf(const ExchangeDifferenceRange& range, const DbRow& line)
{
    const QDate date = line["TARIH"].AsDate();
    if ((range.from.isValid() && date < range.from) || (range.to.isValid() && date > range.to))
        return msg::TarihAralikDisinda.Format(FormatDate(date));
    const int currency = line["DOVIZTIP"].AsInteger();
    if (currency == 0 || currency < range.firstCurrency || (range.lastCurrency && currency > *range.lastCurrency))
        return msg::DovizAralikDisinda.Format(QString::number(currency));
    // A line without a project lies outside the project range given: only a blank range takes it.
    const QString project = line["PROJE_KODU"].AsString();
    if (project.isEmpty())
        return msg::ProjesizSatirlar;
    return msg::ProjeAralikDisinda.Format(project);
}

} // namespace

QString ExchangeDifferenceRange::Where(Params& params, const QString& alias) const
{
    const QString of = alias.isEmpty() ? QString() : alias + '.';
    QStringList where{of + "DOVIZTIP <> 0"};
    const auto bound = [&](const QString& column, const char* op, const QString& name, const Variant& value) {
        where << of + column + " " + op + " :" + name;
        params.append({name, value});
    };
    bound("DOVIZTIP", ">=", "ilkdoviz", firstCurrency);
    if (lastCurrency)
        bound("DOVIZTIP", "<=", "sondoviz", *lastCurrency);
    if (!accounts.first.isEmpty())
        bound("HES_KOD", ">=", "ilkhesap", accounts.first);
    if (!accounts.last.isEmpty())
        bound("HES_KOD", "<=", "sonhesap", accounts.last);
    if (from.isValid())
        bound("TARIH", ">=", "ilktarih", from);
    if (to.isValid())
        bound("TARIH", "<=", "sontarih", to);
    if (byProject && !projects.first.isEmpty())
        bound("PROJE_KODU", ">=", "ilkproje", projects.first);
    if (!projects.last.isEmpty())
        bound("PROJE_KODU", "<=", "sonproje", projects.last);
    if (!allBranches) {
        where << of + "SUBE_KODU IN (:sube, -1)";
        params.append({"sube", Session().GetSubeKodu()});
    }
    // The restriction page narrows the accounts whose lines are taken.
    if (const QString restricted = criteria.Where(); !restricted.isEmpty())
        where << QString("%1HES_KOD IN (SELECT %2.HESAP_KODU FROM %3 WHERE %4)")
                     .arg(of, kChartAlias, ChartFieldSource(criteria, allBranches, kChartAlias), restricted);
    return where.join(" AND ");
}

QStringList WriteExchangeDifferences(const ExchangeDifferenceOptions& given, ReportWriter& report)
{
    // A line after the rate date was booked at a later rate, and a month run again after the next one has been valued
    // would revalue the next month's lines and differences at its own rate into its own month: the lines end there.
    ExchangeDifferenceOptions options = given;
    if (options.rateDate.isValid() && (!options.range.to.isValid() || options.range.to > options.rateDate))
        options.range.to = options.rateDate;
    if (!options.post)
        return ExchangeDifferenceRun(options, report).Run();
    Transaction transaction;
    // Two stations posting at once would each revalue the balances without the other's difference, and book it
    // twice: the second waits here, saying so where the report is shown, and then reads the balances with the first
    // one's lines.
    if (!LockUntilTransactionEndsWithin(kDescription, std::chrono::milliseconds(0))) {
        const QString before = report.Status();
        report.SetStatus(msg::KurFarkiIslemiBekleniyor);
        LockUntilTransactionEnds(kDescription);
        report.SetStatus(Caption(before));
    }
    const QStringList notes = ExchangeDifferenceRun(options, report).Run();
    transaction.Commit();
    return notes;
}

ExchangeDifferenceRemoval KurFarkiKayitlariniSil(const ExchangeDifferenceRange& range,
                                                 const std::function<void(const QString&)>& say)
{
    Params params{{"onek", QString(kExchangeDifferenceKey) + "%"}};
    // The removal has no branch option: it takes what the session's views show in the range, a branch's postings
    // among them where the head office sees them, so that the run can be repeated over every branch.
    ExchangeDifferenceRange anyBranch = range;
    anyBranch.allBranches = true;
    // A posting that the integration has taken back by reversing it stands no more: its lines and their reversal stay
    // as they are, and are neither taken back again nor told as removed. What stands of a key is its latest lines, as
    // the integration reverses them.
    const QString where = anyBranch.Where(params, {}) +
                          " AND DOVIZTUT = 0 AND ENTEGREFKEY LIKE :onek AND COALESCE(KAYITSEKLI, '') <> :ters "
                          "AND NOT EXISTS (SELECT 1 FROM TAVFIS R WHERE R.ENTEGREFKEY = TAVFIS.ENTEGREFKEY "
                          "AND COALESCE(R.ISLEMSIRANO, 0) > COALESCE(TAVFIS.ISLEMSIRANO, 0))";
    params.append({"ters", QString(kReversingEntry)});
    // With the integration off nothing goes; lines that it posted while it was on are told as standing, where the user
    // was told that none had been posted.
    if (!Session().Mh_Hes_Ent) {
        const int posted = SelectValue("SELECT COUNT(*) FROM TAVFIS WHERE " + where, params).AsInteger();
        if (posted > 0)
            RaiseWarning(msg::EntegrasyonKapaliSilinmedi.Format(FormatNumber(Decimal(posted), 0)));
        RaiseWarning(msg::EntegrasyonKapaliSilinecekYok);
    }
    Transaction transaction;
    // A posting meanwhile would read the balances with the differences still in them, find nothing to book, and
    // leave the accounts unrevalued once they go: it waits for the removal, as for another posting, and a removal
    // waits for a posting and takes its lines too.
    if (!LockUntilTransactionEndsWithin(kDescription, std::chrono::milliseconds(0))) {
        say(msg::KurFarkiIslemiBekleniyor.Text());
        LockUntilTransactionEnds(kDescription);
    }
    const QList<Variant> found = SelectValues("SELECT ENTEGREFKEY FROM TAVFIS WHERE " + where, params);
    ExchangeDifferenceRemoval removal{.lines = int(found.size())};
    if (found.isEmpty())
        return removal;
    const std::unique_ptr<TBaseARProvider> provider =
        TOrvantakProviderFactory::createARProvider({.InTransaction = true, .ExactSearchForEnRefKey = true});
    provider->GetWithoutGuid = true;
    QStringList keys;
    for (const Variant& key : found) {
        if (!keys.contains(key.AsString()))
            keys << key.AsString();
    }
    // A posting goes whole, its counter line on the gain or loss account with it, whether the range holds that
    // account or not: those are the lines that the user is told of.
    const int lines =
        SelectValue("SELECT COUNT(*) FROM TAVFIS WHERE ENTEGREFKEY IN (:anahtarlar)", {{"anahtarlar", keys}})
            .AsInteger();
    // Broken down by project a posting's key ends in its project, unless a long account code has filled the key's
    // fifty characters before it: then the projects of one account and currency share the key, which the provider
    // removes whole. Where a key holds lines outside the dates, currencies or projects asked for, nothing goes.
    ExchangeDifferenceRange ownLines = anyBranch;
    ownLines.accounts = {};
    ownLines.criteria = {};
    Params outsideParams{{"anahtarlar", keys}};
    const QString inRange = ownLines.Where(outsideParams, {});
    const DbRows outside = Select("SELECT PROJE_KODU, DOVIZTIP, TARIH FROM TAVFIS WHERE ENTEGREFKEY IN (:anahtarlar) "
                                  "AND NOT COALESCE((" +
                                      inRange + "), FALSE) ORDER BY PROJE_KODU, DOVIZTIP, TARIH LIMIT 1",
                                  outsideParams);
    if (!outside.IsEmpty())
        RaiseWarning(OutsideOf(anyBranch, outside[0]));
    // A voucher whose lock keeps it from deletion stays, and the removal with it, as the voucher window keeps it. A
    // voucher that keeps lines of other postings is changed rather than deleted, so a lock against changes keeps it
    // too, as it keeps the voucher window from taking out one of its lines.
    QList<VoucherKey> vouchers;
    QList<VoucherKey> changed;
    for (const DbRow& row : Select(R"(SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.ENTEGREFKEY FROM TAVFIS F
                                      WHERE EXISTS (SELECT 1 FROM TAVFIS K WHERE K.YIL_KODU = F.YIL_KODU
                                                      AND K.AY_KODU = F.AY_KODU AND K.FISNO = F.FISNO
                                                      AND K.ENTEGREFKEY IN (:anahtarlar))
                                      ORDER BY F.YIL_KODU, F.AY_KODU, F.FISNO)",
                                   {{"anahtarlar", keys}})) {
        const VoucherKey voucher = VoucherKey::Of(row);
        if (!vouchers.contains(voucher))
            vouchers << voucher;
        if (!keys.contains(row["ENTEGREFKEY"].AsString()) && !changed.contains(voucher))
            changed << voucher;
    }
    QList<VoucherKey> locked = LockedVouchers(vouchers, Access::Delete);
    if (locked.isEmpty() && !changed.isEmpty())
        locked = LockedVouchers(changed, Access::Change);
    if (!locked.isEmpty())
        RaiseWarning(msg::FisKilitli.Format(locked.first().number, msg::KilitliKayit.Text()));
    for (const QString& key : keys)
        provider->ProcessOldRecord(key);
    provider->ProcessNewRecord(Session().GetSubeKodu());
    if (!provider->LastError().isEmpty())
        RaiseWarning(provider->LastError());
    transaction.Commit();
    removal.postings = int(keys.size());
    removal.lines = lines;
    return removal;
}

} // namespace tavelmor
