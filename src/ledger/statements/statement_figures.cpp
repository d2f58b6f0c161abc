#include "ledger/statements/statement_figures.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/local_calendar.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/conditions.h"
#include "reporting/result/report_writer.h"

#include <QFile>

namespace tavelmor {

StatementPeriod StatementPeriod::Month(int year, int month, bool cumulative)
{
    return {.year = year, .month = month, .cumulative = cumulative};
}

StatementPeriod StatementPeriod::Dates(QDate first, QDate last)
{
    return {.year = first.year(), .month = LocalizationConvert::DateToDBMonth(first), .first = first, .last = last};
}

bool StatementPeriod::ClosesFiscalYear() const
{
    const int lastMonth = OncekiAy(TavSettings().TavBasAy);
    const auto monthsUntil = [this](int later) { return (later - month + 12) % 12; };
    return IsDateRange() ? monthsUntil(lastMonth) <= monthsUntil(LocalizationConvert::DateToDBMonth(last))
                         : month == lastMonth;
}

StatementPeriod StatementPeriod::YearBefore() const
{
    // A range that ends with February takes in the leap day of the year before.
    return {year - 1, month, cumulative, first.addYears(-1), last.addDays(1).addYears(-1).addDays(-1)};
}

namespace {

constexpr Message OncekiSirketYok{14311};
constexpr Message OncekiSirketGirisiYok{14312};
constexpr Message OncekiSirketteYetkiYok{14313};
constexpr Message OncekiSirketGirisiSifresiz{14355};

} // namespace

QString PreviousCompany::Readable(int program) const
{
    // Company names are ASCII, but an upper-case edit turns a typed i into İ.
    const QString company = QString(name).remove(u' ').replace(u'İ', u'I').toUpper();
    if (company.isEmpty())
        return {};
    if (!Exists("SELECT 1 FROM kovrel.SIRKETLER30 WHERE SIRKET = :sirket", {{"sirket", company}}))
        RaiseWarning(OncekiSirketYok.Format(company));
    // A login typed without its password would be let in with the one that the machine keeps for it, from the
    // environment or a password file, which proves nothing of the user.
    if (!user.isEmpty() && password.isEmpty())
        RaiseWarning(OncekiSirketGirisiYok.Format(company));
    // Without a login of its own, the session's login reads every company: the user there must be proven first.
    const bool asUserThere = user.isEmpty() && company != Session().CompanyKey();
    bool allowed = true;
    bool proven = true;
    try {
        if (asUserThere)
            allowed = MayWorkInOtherCompany(company, password, nmTavelmor, program, Access::Query);
        if (allowed) {
            TConnParam login = CompanyConnParam(company);
            if (!user.isEmpty()) {
                login.Server.user = user;
                login.Server.password = password;
            }
            const ConnectionPtr connection = CreateDBXConnection(login);
            const ConnectionScope scope(connection);
            Select("SELECT 1 FROM MUPLAN LIMIT 0");
            // A login proves the user only where the server asked for its password: one that lets every login of the
            // machine in without it would take any login's name, and the session's login then reads the books.
            proven = user.isEmpty() || connection->PasswordChecked();
        }
    } catch (const std::exception&) {
        RaiseWarning((user.isEmpty() ? OncekiSirketYok : OncekiSirketGirisiYok).Format(company));
    }
    if (!allowed)
        RaiseWarning(OncekiSirketteYetkiYok.Format(company));
    if (!proven)
        RaiseWarning(OncekiSirketGirisiSifresiz.Format(company));
    return company;
}

Figures& Figures::operator+=(const Figures& other)
{
    return *this = *this + other;
}

Figures Figures::operator+(const Figures& other) const
{
    return {previous + other.previous, current + other.current};
}

Figures Figures::operator-(const Figures& other) const
{
    return {previous - other.previous, current - other.current};
}

bool StatementOptions::WithoutClosing() const
{
    return AyKapanisFisHaric || (KapanisFisHaric && period.ClosesFiscalYear());
}

LineFilter StatementOptions::Lines(const StatementPeriod& of, const QString& company) const
{
    LineFilter lines{
        .from = of.first, .to = of.last, .companyCurrency = adjusted, .ranges = ranges, .company = company};
    if (!of.IsDateRange())
        lines.months = MonthsUpTo(of.year, of.cumulative ? TavSettings().TavBasAy : of.month, of.month);
    if (!allBranches)
        lines.branchCondition = OwnBranchCondition();
    return lines;
}

LineFilter StatementOptions::OpeningLines() const
{
    const int start = TavSettings().TavBasAy;
    LineFilter lines = Lines(StatementPeriod::Month(period.year - (period.month < start ? 1 : 0), start, false));
    lines.voucherTypes = {"A"};
    if (period.IsDateRange() && !adjusted) {
        lines.from = period.month == start ? period.first : QDate();
        lines.to = period.last;
    }
    return lines;
}

Decimal StatementOptions::Restated(Decimal amount, bool ofOtherCompany, int decimals, int indexMonth) const
{
    if (adjusted && !amount.IsZero() && Session().DovizliTavelmorVar == u'I')
        amount =
            amount * EnflasyonKatsayisi(Session().Firma_Dov_Tipi, indexMonth, period.year - 1, period.year, indexMonth);
    return ofOtherCompany ? YTLDonusumu(decimals, amount) : amount;
}

AccountSums SumsLessClosing(const LineFilter& lines, std::optional<LineFilter> closing)
{
    AccountSums sums = AccountSums::ReadBeside(lines);
    if (!closing)
        return sums;
    closing->voucherTypes = {"K"};
    closing->leftOutAccounts = lines.leftOutAccounts;
    // The reflection that a statement writes for itself is none of the books' closing vouchers, though its number may
    // be that of one in its month: its lines would be taken back out with those of the closing voucher.
    closing->withTemporary = false;
    const AccountSums closed(*closing);
    for (const auto& [account, totals] : closed.ByAccount().asKeyValueRange())
        sums.Add(account, AccountTotals() -= totals);
    return sums;
}

QMap<QString, QString> GroupNames(bool otherNames)
{
    QMap<QString, QString> names;
    for (const DbRow& group : Select("SELECT GRUP_KOD, GRUP_ISIM, INGILIZCE_ISIM FROM MUGRUP"))
        names[group["GRUP_KOD"].AsString()] = group[otherNames ? "INGILIZCE_ISIM" : "GRUP_ISIM"].AsString();
    return names;
}

QMap<QString, QString> MainAccountNames(const QString& condition, bool otherNames, const QString& previousCompany)
{
    QStringList charts{"MUPLAN"};
    if (!previousCompany.isEmpty())
        charts.prepend(GetDBTableName(previousCompany, "MUPLAN"));
    QMap<QString, QString> names;
    for (const QString& chart : charts) {
        for (const DbRow& account :
             Select("SELECT HESAP_KODU, HS_ADI, HS_YD_ADI FROM " + chart + " WHERE AGM = 'A' AND " + condition))
            names[account["HESAP_KODU"].AsString()] = account[otherNames ? "HS_YD_ADI" : "HS_ADI"].AsString();
    }
    return names;
}

QHash<QString, QString> ProjectMarks(const StatementOptions& options)
{
    const CodeRange projects{options.ranges.projectFrom, options.ranges.projectTo};
    QHash<QString, QString> marks;
    if (projects.IsEmpty())
        return marks;
    // The mark is of the lines that the statement sums: of another branch's, or of another year's, an account would
    // bear a project in which none of the lines shown moved. A range of dates, or a fiscal year that does not start
    // in January, reaches into a second year, whose accounts bear their marks too.
    const LineFilter lines = options.Lines(options.period);
    QList<Variant> years;
    if (options.period.IsDateRange()) {
        const int first = options.period.first.year();
        for (int year = first; year <= std::max(first, options.period.last.year()); ++year)
            years << year;
    } else {
        for (const MonthStretch& stretch : lines.months) {
            if (!years.contains(stretch.year))
                years << stretch.year;
        }
    }
    Conditions where = Conditions().Range("PROJE_KODU", projects).In("YIL_KODU", years);
    if (!lines.branchCondition.isEmpty())
        where.Add(lines.branchCondition);
    for (const DbRow& row : Select("SELECT split_part(HES_KOD, '-', 1) ANA, MAX(PROJE_KODU) PROJE FROM TAVFIS WHERE " +
                                   where.Sql() + " GROUP BY 1"))
        marks[row["ANA"].AsString()] = "(" + row["PROJE"].AsString() + ")";
    return marks;
}

int AmountDecimals(const ReportWriter& report)
{
    return report.Layout.Numbers.places[ndstTutar];
}

bool WriteFootnotes(ReportWriter& report, const QString& path, int columns, const QString& separator)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The notes that earlier versions kept are in Windows-1254.
    QStringList lines = DecodeText(file.readAll()).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    report.RapFormat_Kisitli({1, 1, report.CurrentRow(), columns});
    report.Blank();
    report.Heading({separator}, look::Plain);
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        report.RaporBas({line});
        report.KirilimSatiriYap(report.CurrentRow());
        report.NewSheetControl();
    }
    return true;
}

void SaveStatementSettings(const QString& table, const Params& values)
{
    Transaction transaction;
    // Two stations that each deleted the one row before would each add theirs.
    LockUntilTransactionEnds(table);
    Execute("DELETE FROM " + table);
    InsertRow(table, values);
    transaction.Commit();
}

} // namespace tavelmor
