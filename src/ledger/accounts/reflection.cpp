#include "ledger/accounts/reflection.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"

namespace tavelmor {

namespace {

using LineSink = std::function<void(const ReflectionLine&)>;

constexpr int kVoucherNumberLength = 15;

/// Writes a balance: on the side that closes it, or on the side where it stood. Where it takes two lines, the quantity
/// and the currency amount go with the local amount, once.
void WriteBalance(const QString& account, const ReflectionBalance& balance, bool closing, const LineSink& write)
{
    for (const ReflectionKind kind : {rkOrdinary, rkTermAdjustment, rkAdjustment}) {
        const ReflectionAmounts& sums = balance[kind];
        const Decimal quantity = kind == rkOrdinary ? sums.quantity.Abs() : 0;
        const Decimal currency = sums.currency.Abs();
        if (!sums.local.IsZero())
            write({account, kind, (sums.local > 0) == closing, {sums.local.Abs(), quantity, 0, currency}});
        if (!sums.company.IsZero()) {
            const bool alone = sums.local.IsZero();
            write({account,
                   kind,
                   (sums.company > 0) == closing,
                   {0, alone ? quantity : 0, sums.company.Abs(), alone ? currency : 0}});
        }
    }
}

/// Whether an account is the level's own or lies below it: 740-10 is not below 740-1.
bool IsWithin(const QString& account, const QString& level)
{
    return level.isEmpty() || account == level || account.startsWith(level + u'-');
}

/// What a main or a group account has gathered for its reflection account.
struct GatheringLevel {
    QString account;
    QString reflectionAccount; ///< Empty while the level gathers nothing.
    ReflectionBalance gathered{};

    void Gather(const ReflectionBalance& balance, bool withCurrency)
    {
        for (size_t kind = 0; kind < balance.size(); ++kind) {
            gathered[kind] += balance[kind];
            if (!withCurrency)
                gathered[kind].currency = 0;
        }
    }

    void Flush(const LineSink& write)
    {
        WriteBalance(std::exchange(reflectionAccount, {}), std::exchange(gathered, {}), false, write);
    }
};

/// The definitions in use. An account without lines of its own is walked too: what an earlier definition reflects onto
/// it is carried further, as 771 carries onto 632 what it received from 770.
QList<ReflectionDefinition> CostDefinitions()
{
    QList<ReflectionDefinition> definitions;
    for (const DbRow& row : Select(R"(
            SELECT Y.TAVELMOR_KODU, Y.YANSITMA_KODU, B.AGM
            FROM (SELECT TAVELMOR_KODU, YANSITMA_KODU FROM YANS700 WHERE KONTROL = '1'
                  UNION ALL SELECT TAVELMOR_KODU, YANSITMA_KODU FROM YANS701 WHERE KONTROL = '1') Y
            JOIN (SELECT DISTINCT HESAP_KODU, AGM FROM MUPLAN) B ON B.HESAP_KODU = Y.TAVELMOR_KODU
            ORDER BY Y.TAVELMOR_KODU)"))
        definitions << ReflectionDefinition{row[0].AsString(), row["AGM"].AsString(), row["YANSITMA_KODU"].AsString()};
    return definitions;
}

/// The one temporary voucher of a run, dated the last day of its month.
class TemporaryVoucher {
public:
    TemporaryVoucher(int year, int month, int branch, int lastLine, const QList<MonthStretch>& months,
                     const ReflectionBounds& bounds)
        : date_(LastDayOfMonth(year, month)), branch_(branch), lastLine_(lastLine), bounds_(bounds)
    {
        // A statement that ends within its first month counts the lines up to its last day only.
        if (bounds.to.isValid() && bounds.to < date_ && bounds.to >= QDate(year, month, 1))
            date_ = bounds.to;
        for (const DbRow& row : Select(R"(
                SELECT * FROM (SELECT HES_KOD, PROJE_KODU, REF_KOD,
                                      ROW_NUMBER() OVER (PARTITION BY HES_KOD ORDER BY FISNO, SIRA) AS YER
                               FROM TAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay) F WHERE YER = 1)",
                                       {{"yil", year}, {"ay", month}}))
            firstLines_.insert(row["HES_KOD"].AsString(), row);
        if (!bounds.RestrictsProjects())
            return;
        for (const DbRow& row :
             Select("SELECT DISTINCT ON (HES_KOD) HES_KOD, PROJE_KODU FROM TAVFIS WHERE " + MonthsCondition(months) +
                        bounds.Sql() + " ORDER BY HES_KOD, YIL_KODU, AY_KODU, FISNO, SIRA",
                    bounds.Values()))
            projectsOf_.insert(row["HES_KOD"].AsString(), row["PROJE_KODU"].AsString());
    }

    /// A line takes the project and the reference of its account's first line in the month. Where the projects are
    /// restricted, its project is that of the account's first line among theirs, else the range's own: a line of no
    /// project, or of one outside the range, would be left out by the very statement that it is written for.
    Variant ProjectOf(const QString& account) const
    {
        if (bounds_.RestrictsProjects())
            return projectsOf_.value(account,
                                     bounds_.firstProject.isEmpty() ? bounds_.lastProject : bounds_.firstProject);
        return Session().ProjeUygulamasi ? firstLines_.value(account)["PROJE_KODU"] : Variant();
    }

    void Add(const ReflectionLine& line)
    {
        if (number_.isEmpty())
            WriteHeader();
        const bool perBranch = Session().SubeliTavelmor;
        const ReflectionAmounts& amounts = line.amounts;
        lines_.Add(
            {date_.year(), date_.month(), number_, ++lastLine_, line.account, date_, date_, line.debit ? "1" : "2",
             line.kind == rkTermAdjustment ? "ENFLASYONA GÖRE DÜZELTME VADE" : "ENFLASYONA GÖRE DÜZELTME",
             amounts.local, amounts.quantity, amounts.currency, amounts.company.IsZero() ? 0 : Session().Firma_Dov_Tipi,
             amounts.company, firstLines_.value(line.account)["REF_KOD"], ProjectOf(line.account),
             perBranch ? Session().GetSubeKodu() : 0, perBranch ? "E" : "H"});
    }

    void Finish() { lines_.Finish(); }

private:
    void WriteHeader()
    {
        const Params month{{"YIL_KODU", date_.year()}, {"AY_KODU", date_.month()}};
        const QString last =
            SelectValue("SELECT MAX(MAS_FISNO) FROM TEMPTAVMAS WHERE YIL_KODU = :YIL_KODU AND AY_KODU = :AY_KODU",
                        month)
                .AsString();
        number_ = PadLeft(QString::number(last.toLongLong() + 1), kVoucherNumberLength, u'0');
        InsertRow("TEMPTAVMAS", month + Params{{"MAS_FISNO", number_},
                                               {"MASACIK1", "700 Hesaplar Yansıtma Fişi"},
                                               {"FISTIP", "K"},
                                               {"SUBE_KODU", branch_}});
    }

    QDate date_;
    int branch_;
    int lastLine_;
    ReflectionBounds bounds_;
    QString number_;
    QHash<QString, DbRow> firstLines_;
    QHash<QString, QString> projectsOf_;
    BulkWriter lines_{"TEMPTAVFIS",
                      {"YIL_KODU", "AY_KODU", "FISNO", "SIRA", "HES_KOD", "TARIH", "EVRAKTARIHI", "BA", "ACIKLAMA",
                       "TUTAR", "MIKTAR", "DOVIZTUT", "FIRMADOVTIP", "FIRMADOVTUT", "REF_KOD", "PROJE_KODU",
                       "SUBE_KODU", "SUBELI"}};
};

} // namespace

ReflectionAmounts& ReflectionAmounts::operator+=(const ReflectionAmounts& other)
{
    local += other.local;
    quantity += other.quantity;
    company += other.company;
    currency += other.currency;
    return *this;
}

ReflectionAmounts ReflectionLine::Signed() const
{
    return debit ? ReflectionAmounts{-amounts.local, -amounts.quantity, -amounts.company, -amounts.currency} : amounts;
}

QString ReflectionBounds::Sql() const
{
    QString condition;
    if (!firstProject.isEmpty())
        condition += " AND PROJE_KODU >= :proje1";
    if (!lastProject.isEmpty())
        condition += " AND PROJE_KODU <= :proje2";
    if (from.isValid())
        condition += " AND TARIH >= :ilk";
    if (to.isValid())
        condition += " AND TARIH <= :son";
    return condition;
}

Params ReflectionBounds::Values() const
{
    return {{"proje1", firstProject}, {"proje2", lastProject}, {"ilk", from}, {"son", to}};
}

ReflectionBalances::ReflectionBalances(const QList<MonthStretch>& months, const ReflectionBounds& bounds,
                                       std::optional<int> branch, bool withoutClosing)
    : mode_(TavSettings().TavDovizliKod)
{
    QString condition = MonthsCondition(months) + bounds.Sql();
    if (branch)
        condition += " AND SUBE_KODU = :sube";
    // A closing voucher brings the costs to nothing: before it, they still wait for their reflection.
    static const QString kNotClosing = R"( AND NOT EXISTS (SELECT 1 FROM TAVMAS M
        WHERE M.YIL_KODU = L.YIL_KODU AND M.AY_KODU = L.AY_KODU AND M.MAS_FISNO = L.FISNO AND M.FISTIP = 'K'))";
    const QString lines = "SELECT HES_KOD, CASE BA WHEN '2' THEN 1 ELSE -1 END AS YON, TUTAR, MIKTAR, FIRMADOVTUT, "
                          "DOVIZTUT, " +
                          ReflectionKindSql() + " AS TUR FROM ";
    const QString sql = "SELECT HES_KOD, TUR, SUM(YON * TUTAR), SUM(YON * MIKTAR), SUM(YON * FIRMADOVTUT), "
                        "SUM(YON * DOVIZTUT) FROM (" +
                        lines + "TAVFIS L WHERE " + condition + (withoutClosing ? kNotClosing : "") + " UNION ALL " +
                        lines + "TEMPTAVFIS WHERE " + condition + ") F GROUP BY HES_KOD, TUR";
    for (const DbRow& row : Select(sql, bounds.Values() + Params{{"sube", branch.value_or(0)}})) {
        Add(row["HES_KOD"].AsString(), static_cast<ReflectionKind>(row["TUR"].AsInteger()),
            {row[2].AsDecimal(), row[3].AsDecimal(), row[4].AsDecimal(), row[5].AsDecimal()});
    }
}

ReflectionBalance ReflectionBalances::Of(const QString& account) const
{
    return balances_.value(account);
}

void ReflectionBalances::Add(const QString& account, ReflectionKind described, const ReflectionAmounts& amounts)
{
    AddByMode(balances_[account], mode_, described, amounts);
}

QString ReflectionKindSql()
{
    return "CASE WHEN ACIKLAMA LIKE 'ENFLASYONA G_RE D_ZELTME VADE%' THEN 1 "
           "WHEN ACIKLAMA LIKE 'ENFLASYONA G_RE D_ZELTME%' THEN 2 ELSE 0 END";
}

void AddByMode(ReflectionBalance& balance, QChar mode, ReflectionKind described, const ReflectionAmounts& amounts)
{
    const auto kindIn = [&](QStringView modes) { return modes.contains(mode) ? described : rkOrdinary; };
    balance[kindIn(u"EBN")] += {amounts.local, amounts.quantity, 0, 0};
    if (QStringView(u"FIBN").contains(mode))
        balance[kindIn(u"IBN")] += {0, 0, amounts.company, amounts.currency};
}

void WalkReflections(const QList<ReflectionDefinition>& definitions, const ReflectionBalances& balances,
                     const LineSink& write)
{
    const bool gathers = GetPrgParamBool("TAVELMOR", "YANSITMAKUMULE");
    GatheringLevel main;
    GatheringLevel group;
    for (const ReflectionDefinition& definition : definitions) {
        // An account that was defined by itself does not belong to the level that happens to precede it.
        for (GatheringLevel* level : {&group, &main}) {
            if (!IsWithin(definition.account, level->account))
                level->Flush(write);
        }
        if (definition.level == "A" && definition.account != main.account) {
            group.Flush(write);
            main.Flush(write);
            main = {definition.account, definition.reflectionAccount};
        } else if (definition.level == "G" && definition.account != group.account) {
            group.Flush(write);
            group = {definition.account, definition.reflectionAccount};
        } else if (definition.level == "M" && !definition.reflectionAccount.isEmpty()) {
            const ReflectionBalance balance = balances.Of(definition.account);
            WriteBalance(definition.account, balance, true, write);
            if (gathers && !main.reflectionAccount.isEmpty())
                main.Gather(balance, true);
            else if (gathers && !group.reflectionAccount.isEmpty())
                group.Gather(balance, false);
            else
                WriteBalance(definition.reflectionAccount, balance, false, write);
        }
    }
    group.Flush(write);
    main.Flush(write);
}

TemporaryVouchers::TemporaryVouchers()
{
    Execute("CALL open_temporary_vouchers()");
}

TemporaryVouchers::~TemporaryVouchers()
{
    try {
        Execute("CALL close_temporary_vouchers()");
    } catch (...) {
        // A lost connection or a failed transaction takes the tables with it.
        WriteDebugInfo(ExceptionMessage());
    }
}

void GelirTablosuYansitmaHesapla(int year, int firstMonth, int lastMonth, int branch, const ReflectionBounds& bounds,
                                 int lastLine, bool withoutClosing)
{
    const QList<MonthStretch> months = MonthsFrom(year, firstMonth, lastMonth);
    const std::optional<int> ownBooks =
        Session().SubeliTavelmor && !bounds.allBranches ? std::optional(branch) : std::nullopt;
    ReflectionBalances balances(months, bounds, ownBooks, withoutClosing);
    TemporaryVoucher voucher(year, firstMonth, branch, lastLine, months, bounds);
    WalkReflections(CostDefinitions(), balances, [&](const ReflectionLine& line) {
        voucher.Add(line);
        // Each line lies within the bounds: what lands on an account whose turn is still to come is carried further.
        balances.Add(line.account, line.kind == rkTermAdjustment ? rkTermAdjustment : rkAdjustment, line.Signed());
    });
    voucher.Finish();
}

} // namespace tavelmor
