#include "ledger/distribution/distribution_run.h"

#include "core/db/bulk_writer.h"
#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/accounts/reflection.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/whole_characters.h"

#include <limits>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message LinesFollow{435};
constexpr Message IslemBasladi{454};
constexpr Message LogFisNo{456};
constexpr Message LogFisTarihi{475};
constexpr Message LogIlkIslem{476};
constexpr Message LogSonIslem{477};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message LogIlkDagitimFisi{1261};
constexpr Message LogSonDagitimFisi{1262};
constexpr Message EklenecekFisDegisti{14666};
} // namespace msg

constexpr const char* kVoucherTitle = "Yardimci Servis Dağıtım Fişi";
/// The project of the lines where projects are in use but the key's are not taken.
constexpr const char* kNoProject = "99999999";
/// The descriptions by which later runs know inflation lines.
const QString kPassDescriptions[] = {{}, "ENFLASYONA GÖRE DÜZELTME VADE", "ENFLASYONA GÖRE DÜZELTME"};

bool InModes(QChar mode, QStringView modes)
{
    return modes.contains(mode);
}

/// A bound of digits only; anything else is open.
qint64 Bound(const QString& text, qint64 open)
{
    bool digits = !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isDigit(); });
    const qint64 value = digits ? text.toLongLong(&digits) : 0;
    if (text.isEmpty() || !digits)
        return open;
    return std::min<qint64>(value, std::numeric_limits<int>::max());
}

/// What the valuation mode and the company's parameters make of a run.
struct RunSettings {
    QChar mode = TavSettings().TavDovizliKod;
    /// The stored letter, which alone decides whether a line may carry both currencies.
    QChar storedMode = TavSettings().TavDovizliTavelmor.isEmpty() ? u'T' : TavSettings().TavDovizliTavelmor.front();
    bool references = Session().RefKullanim;
    bool projects = Session().ProjeUygulamasi;
    VoucherDecimals decimals = VoucherDecimals::Read(12, 23);
    /// Whether the lines are read one by one; else a month's balance is all there is.
    bool LineBalances() const { return references || projects || InModes(mode, u"EBN"); }
};

class DistributionRun {
public:
    DistributionRun(const DistributionRequest& request, const RunSettings& settings,
                    const std::function<void(const QString&)>& say)
        : request_(request),
          settings_(settings),
          say_(say),
          period_(Period::Of(request.date)),
          key_(DistributionLinesKey(period_))
    {
    }

    std::optional<VoucherKey> Write()
    {
        const ShareRules rules{.kind = request_.kind,
                               .references = settings_.references,
                               .projects = settings_.projects,
                               .byProject = settings_.projects && request_.byProject,
                               .amountDecimals = settings_.decimals.amount,
                               .companyDecimals = settings_.decimals.companyCurrency,
                               .quantityDecimals = settings_.decimals.quantity,
                               .keyDescriptions = GetPrgParamBool("TAVELMOR", "FISACKTABLO")};
        const std::vector<DistributionKey> group = KeyRows();
        std::vector<DistributionKey> rows = group;
        if (request_.kind == DistributionKind::Percentage)
            std::erase_if(rows, [](const DistributionKey& row) { return row.percentage <= 0; });
        ReadBalances();
        FillWorkTable(ShareOut(
            rows, group, [&](const DistributionKey& row) { return BalanceOf(row, rules); }, rules));
        // A voucher that another station gave the number since the user was asked is refused, naming it, and so is
        // the voucher agreed to where another station has changed it or given its number to another since.
        // The run tells nothing else: once the wait has ended the window shows again that it tells nothing.
        if (LockVoucherNumbersSaying(
                period_, say_ ? say_ : [](const QString&) {}) &&
            say_)
            say_({});
        if (request_.appends) {
            if (VoucherAsSeen({period_, request_.number}) != request_.appendsTo)
                throw EVoucherRefused(msg::EklenecekFisDegisti.Format(request_.number));
        }
        return WriteVoucher(BuildVoucher(), {.append = request_.appends, .SUBELI = false});
    }

private:
    std::vector<DistributionKey> KeyRows() const
    {
        qint64 first = Bound(request_.firstOperation, 0);
        qint64 last = Bound(request_.lastOperation, std::numeric_limits<int>::max());
        if (first > last)
            std::swap(first, last);
        QString sql = "SELECT * FROM DAGITIM WHERE ISLEMSIRANO BETWEEN :ilk AND :son";
        if (!request_.firstVoucher.isEmpty())
            sql += " AND FISNO >= :fis1";
        if (!request_.lastVoucher.isEmpty())
            sql += " AND FISNO <= :fis2";
        // A code left empty and one never given are the same source, so its rows must lie together. Within a source
        // the operation number decides which row is last, and so takes the remainder.
        sql += " ORDER BY COALESCE(KAYNAKKODU, ''), COALESCE(KAYNAKREFKOD, ''), COALESCE(KAYNAKPROJE, ''), ISLEMSIRANO";
        std::vector<DistributionKey> rows;
        for (const DbRow& row : Select(
                 sql, {{"ilk", first}, {"son", last}, {"fis1", request_.firstVoucher}, {"fis2", request_.lastVoucher}}))
            rows.push_back(DistributionKey::Of(row));
        return rows;
    }

    QList<MonthStretch> Months() const
    {
        if (!request_.cumulative || !settings_.LineBalances())
            return {{period_.year, period_.month, period_.month}};
        return MonthsUpTo(request_.date.year(), TavSettings().TavBasAy, request_.date.month());
    }

    /// All sums of the period at once; a source then adds up the accounts that begin with it.
    void ReadBalances()
    {
        QString sql = "SELECT HES_KOD, COALESCE(REF_KOD, '') AS REF, COALESCE(PROJE_KODU, '') AS PROJE, " +
                      ReflectionKindSql() +
                      " AS TUR, SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) AS TUTAR,"
                      " SUM(CASE BA WHEN '1' THEN FIRMADOVTUT ELSE -FIRMADOVTUT END) AS FIRMADOVTUT"
                      " FROM TAVFIS WHERE " +
                      MonthsCondition(Months());
        if (Session().SubeliTavelmor)
            sql += " AND " + OwnBranchCondition();
        sql += " GROUP BY 1, 2, 3, 4";
        balances_ = Select(sql);
        byAccount_.clear();
        for (int index = 0; index < balances_.Count(); ++index)
            byAccount_.emplace_back(balances_[index]["HES_KOD"].AsString(), index);
        std::ranges::sort(byAccount_);
    }

    DistributionAmounts BalanceOf(const DistributionKey& source, const ShareRules& rules) const
    {
        ReflectionBalance balance{};
        // The accounts that begin with the source lie side by side in the order of their codes.
        for (auto account = std::ranges::lower_bound(byAccount_, std::pair(source.source, 0));
             account != byAccount_.end() && account->first.startsWith(source.source); ++account) {
            const DbRow row = balances_[account->second];
            if ((rules.references && row["REF"].AsString() != source.sourceReference) ||
                (rules.byProject && row["PROJE"].AsString() != source.sourceProject))
                continue;
            AddByMode(balance, settings_.mode, static_cast<ReflectionKind>(row["TUR"].AsInteger()),
                      {row["TUTAR"].AsDecimal(), 0, row["FIRMADOVTUT"].AsDecimal(), 0});
        }
        DistributionAmounts amounts;
        for (size_t kind = 0; kind < balance.size(); ++kind) {
            amounts.local[kind] = balance[kind].local;
            amounts.company[kind] = balance[kind].company;
        }
        return amounts;
    }

    /// TMPDAGIT belongs to this connection alone, so no other station's run can meet its rows.
    void FillWorkTable(const std::vector<DistributionPair>& pairs) const
    {
        Execute(R"(CREATE TEMPORARY TABLE IF NOT EXISTS TMPDAGIT (
                       SUBE_KODU integer, DAGITIMKODU varchar(35), DAGITIMREFKOD varchar(15), DAGITIMPROJE varchar(15),
                       ALACAKKODU varchar(35), ALACAKREFKOD varchar(15), ALACAKPROJE varchar(15),
                       TUTAR numeric(28, 8), TUTARVADE numeric(28, 8), TUTARDZLT numeric(28, 8),
                       FIRMADOVTUT numeric(28, 8), FIRMADOVTUTVADE numeric(28, 8), FIRMADOVTUTDZLT numeric(28, 8),
                       ACIKLAMA2 varchar(100)))");
        const int branch = Session().GetSubeKodu();
        Execute("DELETE FROM pg_temp.TMPDAGIT WHERE SUBE_KODU = :sube", {{"sube", branch}});
        BulkWriter rows("pg_temp.TMPDAGIT", {"SUBE_KODU", "DAGITIMKODU", "DAGITIMREFKOD", "DAGITIMPROJE", "ALACAKKODU",
                                             "ALACAKREFKOD", "ALACAKPROJE", "TUTAR", "TUTARVADE", "TUTARDZLT",
                                             "FIRMADOVTUT", "FIRMADOVTUTVADE", "FIRMADOVTUTDZLT", "ACIKLAMA2"});
        for (const DistributionPair& pair : pairs) {
            const DistributionAmounts& a = pair.amounts;
            rows.Add({branch, pair.target, TextOrNull(pair.targetReference), TextOrNull(pair.targetProject),
                      pair.credit, TextOrNull(pair.creditReference), TextOrNull(pair.creditProject), a.local[0],
                      a.local[1], a.local[2], a.company[0], a.company[1], a.company[2],
                      TextOrNull(pair.description, 100)});
        }
        rows.Finish();
    }

    Voucher BuildVoucher() const
    {
        const bool bounded = !request_.firstOperation.isEmpty() && !request_.lastOperation.isEmpty();
        Voucher voucher{.date = request_.date,
                        .type = VoucherType::Journal,
                        .MASACIK1 = bounded ? request_.firstOperation + "-" + request_.lastOperation + "işlem sıra nolu"
                                            : kVoucherTitle,
                        .MASACIK2 = bounded ? kVoucherTitle : QString(),
                        .number = request_.number,
                        .period = period_};
        const int passes = InModes(settings_.mode, u"EIBN") ? 3 : 1;
        for (const DbRow& row : Select("SELECT * FROM pg_temp.TMPDAGIT WHERE SUBE_KODU = :sube ORDER BY DAGITIMKODU, "
                                       "DAGITIMREFKOD, DAGITIMPROJE, ALACAKKODU, ALACAKREFKOD, ALACAKPROJE",
                                       {{"sube", Session().GetSubeKodu()}})) {
            for (int pass = 0; pass < passes; ++pass) {
                static const char* const local[] = {"TUTAR", "TUTARVADE", "TUTARDZLT"};
                static const char* const company[] = {"FIRMADOVTUT", "FIRMADOVTUTVADE", "FIRMADOVTUTDZLT"};
                const Decimal amount = row[local[pass]].AsDecimal();
                const Decimal companyAmount = row[company[pass]].AsDecimal();
                const QString description = row["ACIKLAMA2"].AsString();
                AddLines(voucher,
                         {row["DAGITIMKODU"].AsString(), row["DAGITIMREFKOD"].AsString(),
                          LineProject(row["DAGITIMPROJE"].AsString())},
                         amount, companyAmount, description, pass, false);
                AddLines(voucher,
                         {row["ALACAKKODU"].AsString(), row["ALACAKREFKOD"].AsString(),
                          LineProject(row["ALACAKPROJE"].AsString())},
                         amount, companyAmount, description, pass, true);
            }
        }
        return voucher;
    }

    QString LineProject(const QString& keys) const
    {
        if (request_.byProject && settings_.projects)
            return keys;
        return settings_.projects ? kNoProject : QString();
    }

    struct Account {
        QString code;
        QString reference;
        QString project;
    };

    /// The target's lines of a pair, or with `credit` the credit account's, which take the other side.
    void AddLines(Voucher& voucher, const Account& account, Decimal amount, Decimal companyAmount,
                  const QString& description, int pass, bool credit) const
    {
        if (amount.IsZero() && companyAmount.IsZero())
            return;
        const bool withCompany = !InModes(settings_.mode, u"TE");
        if (!withCompany)
            companyAmount = 0;
        // One line carries both amounts only where the stored mode asks for it.
        const bool split =
            !amount.IsZero() && !companyAmount.IsZero() && !(settings_.mode == u'I' && settings_.storedMode == u'E');
        const auto add = [&](Decimal local, Decimal foreign, bool firstOfSplit) {
            const Side side = SideOfSign(local.IsZero() ? foreign : local);
            TavFis_rec& line =
                voucher.Add(account.code, credit ? Opposite(side) : side, local.Abs().Round(settings_.decimals.amount),
                            pass == 0 ? FirstCharacters(request_.description, 35) : kPassDescriptions[pass]);
            line.FIRMADOVTUT = foreign.Abs().Round(settings_.decimals.companyCurrency);
            line.FIRMADOVTIP = withCompany && (!foreign.IsZero() || firstOfSplit) ? Session().Firma_Dov_Tipi : 0;
            // The company's currency is also the line's own.
            line.DOVIZTIP = line.FIRMADOVTIP;
            line.DOVIZTUT = line.FIRMADOVTUT;
            line.REF_KOD = account.reference;
            line.PROJE_KODU = account.project;
            line.ACIKLAMA2 = FirstCharacters(description, 35);
            line.EVRAKTARIHI = request_.date;
            line.ENTEGREFKEY = key_;
        };
        if (split) {
            add(amount, 0, true);
            add(0, companyAmount, false);
        } else {
            add(amount, companyAmount, false);
        }
    }

    const DistributionRequest& request_;
    const RunSettings& settings_;
    const std::function<void(const QString&)>& say_;
    const Period period_;
    const QString key_;
    DbRows balances_;
    std::vector<std::pair<QString, int>> byAccount_;
};

QString LogText(const DistributionRequest& request)
{
    return msg::IslemBasladi.Text() + msg::LogFisTarihi.Text() + FormatDate(request.date) + msg::LogFisNo.Text() +
           request.number + msg::LogIlkIslem.Text() + request.firstOperation + msg::LogSonIslem.Text() +
           request.lastOperation + msg::LogIlkDagitimFisi.Text() + request.firstVoucher +
           msg::LogSonDagitimFisi.Text() + request.lastVoucher;
}

void Report(Message outcome)
{
    WriteInternalLog("Tavelmor", outcome.Text());
    Tell(outcome);
}

} // namespace

QString DistributionLinesKey(Period period)
{
    const auto digits = [](int value, int width) { return QString::number(value).rightJustified(width, u'0'); };
    return digits(Session().GetModulNo(), 2) + digits(Session().GetProgramNo(), 2) + digits(period.month, 2) +
           digits(period.year, 4) + "DAGFIS";
}

bool DistributionMayStart(DistributionRequest& request)
{
    const VoucherKey key{Period::Of(request.date), request.number};
    QString sql = QString("SELECT MAX(SIRA) FROM TAVFIS") + kWhereLines;
    if (Session().SubeliTavelmor)
        sql += " AND " + Session().WhereXValue();
    // The voucher as the question finds it: another station may renumber the month while the question stands open.
    const bool seen = Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, key.ToParams());
    const bool asked = SelectValue(sql, key.ToParams()).AsInteger() > 0;
    // The lines follow those of a voucher only where the user agreed, or where it has none: a voucher whose lines are
    // another branch's, which the question does not count, refuses the number instead.
    const bool appends = seen && (asked || !Exists(QString("SELECT 1 FROM TBLTAVFIS") + kWhereLines, key.ToParams()));
    const QString appendsTo = appends ? VoucherAsSeen(key) : QString();
    if (asked && !Ask(request.number + msg::LinesFollow.Text()))
        return false;
    request.appends = appends;
    request.appendsTo = appendsTo;
    WriteInternalLog("Tavelmor", LogText(request));
    return true;
}

std::optional<VoucherKey> WriteDistributionVoucher(const DistributionRequest& request,
                                                   const std::function<void(const QString&)>& say)
{
    const RunSettings settings;
    Transaction transaction;
    // Two stations must not distribute the same balances at once.
    LockUntilTransactionEnds("DAGITIM");
    std::optional<VoucherKey> written = DistributionRun(request, settings, say).Write();
    transaction.Commit();
    return written;
}

void ReportDistribution(bool worked, bool written)
{
    Report(!worked ? msg::IslemTamamlanamadi : written ? msg::IslemTamamlandi : kNothingDistributed);
}

std::optional<VoucherKey> DagitimFisiOlustur(DistributionRequest request)
{
    if (!DistributionMayStart(request))
        return std::nullopt;
    std::optional<VoucherKey> written;
    try {
        written = WriteDistributionVoucher(request);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ReportDistribution(false);
        throw;
    }
    ReportDistribution(true, written.has_value());
    return written;
}

} // namespace tavelmor
