/*
 * Checks the SQL text builders in two ways. For SQL Server and Oracle the texts are compared word
 * for word under a session that knows only its server type. For PostgreSQL the texts are run in
 * the test company, and the values that come back are compared. Most builders read the current
 * session, so a SessionScope or the fixture's login has to be in force before one is called. The
 * last tests cover date formats, rate and template look-ups.
 */
#include "core/lib/sql_text.h"

#include "core/db/sql.h"
#include "core/lib/exchange_rate.h"
#include "core/lib/packages.h"
#include "core/session/commercial_session.h"
#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/settings.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

// The day is above 12, so day and month cannot change places unnoticed, and the seconds are not
// zero, which shows the forms that drop them: SQL Server's short form ends at 09:05, Oracle's at
// 09:05:07.
const QDateTime kMoment(QDate(2024, 12, 31), QTime(9, 5, 7));

TEST(SqlText, HasTheFormsOfTheOtherServers)
{
    using Form = std::function<QString()>;
    // Each form is a function and not a ready text, because it must be evaluated again under each
    // session of the loop below. The first expected text is SQL Server's, the second Oracle's.
    const std::tuple<Form, const char*, const char*> cases[] = {
        {[] { return IsNullExpr("A.TUTAR", ftFloat); }, " IsNull(A.TUTAR,  0 ) ", " NVL(A.TUTAR,  0 ) "},
        {[] { return IsNullExpr("KOD", ftString); }, " IsNull(KOD,  '' ) ", " NVL(KOD,  CHR(0) ) "},
        {[] { return IsNullSQL("KOD", "Yok"); }, " ISNULL(KOD,'Yok') ", " NVL(KOD,'Yok') "},
        {[] { return EmptyValueSQL(ftDate); }, " '' ", " '1900-01-01' "},
        {[] { return SubstringSQL("KOD", 1, 3); }, " SubString(KOD,1,3) ", " SubStr(KOD,1,3) "},
        {[] { return DayOfSQL("F.KAYITTARIHI"); }, "CAST(F.KAYITTARIHI AS date)", "TRUNC(F.KAYITTARIHI)"},
        {[] { return TurkishOrderSQL("U.ADI"); }, "U.ADI", "U.ADI"},
        {[] { return PartOfSQL("F.NO", 2); }, "(ABS(CAST(CHECKSUM(F.NO) AS bigint)) % 2)", "MOD(ORA_HASH(F.NO), 2)"},
        {[] { return GetDBTableName("Kovrel", "Doviz"); }, "Kovrel..YTLDOVIZ", "Kovrel.YTLDOVIZ"},
        {[] { return DateTimeToSQLStr(true, kMoment); }, "'12/31/2024 09:05'", "'2024-12-31 09:05:07'"},
        {[] { return DateTimeToSQLStr(true, {}); }, "''", "''"},
        {[] { return DateTimeToSQLLiteral(kMoment); }, "'12/31/2024 09:05:07'",
         "To_Date('2024-12-31 09:05:07','YYYY-MM-DD hh24:mi:ss')"},
        {[] { return DBDateStrToDisplayStr(DateToDBStr(kMoment.date())); }, "31.12.2024", "31.12.2024"},
        {[] { return DBDateTextToDisplayStr(DateToDBStr(kMoment.date())); }, "31.12.2024", "31.12.2024"},
    };
    for (const TDataBaseType type : {dtMsSQL, dtOracle}) {
        // The scope makes this session the current one for one pass, so the forms must be called
        // inside the loop body.
        TG_VClass session({.type = type});
        const SessionScope scope(session);
        session.SetSirketYili(2005);
        for (const auto& [form, msSql, oracle] : cases)
            EXPECT_EQ(form(), type == dtMsSQL ? msSql : oracle);
        // For these two servers a company name with other characters is refused, not quoted;
        // PostgreSQL quotes it, as the end of the next test shows.
        EXPECT_THROW(GetDBTableName("A; DROP TABLE B --", "TAVFIS"), EConvertError);
    }
}

using SqlTextOnServer = CompanyTest;

TEST_F(SqlTextOnServer, EveryLiteralAndFragmentRuns)
{
    // Holds what could end or alter a literal or a later replacement: single and double quotes, a
    // numbered placeholder, a percent sign, a backslash and a letter outside ASCII.
    const QString awkward = R"(Şirket'in "$1" # % \)";
    // Each text follows SELECT, so it must be a whole select list, with its own FROM where it
    // needs one. Numbers are read the Turkish way: in "1.234,50" the point groups and the comma
    // parts the decimals, which gives 1234.5. The substring row takes "120" from '120-01' and
    // appends "7", giving "1207". The last row joins two tables without a condition and counts 0
    // when either is empty, so it shows only that both names resolve.
    const std::pair<QString, Variant> cases[] = {
        {ValueToSQLLiteral(awkward, ftString), awkward},
        {ValueToSQLLiteral("1.234,50", ftFloat), 1234.5_d},
        {ValueToSQLLiteral("1.234,50", ftBCD), 1234.5_d},
        {ValueToSQLLiteral(" 12 ", ftInteger), 12},
        {ValueToSQLLiteral("01.02.2025", ftDate) + "::date", QDate(2025, 2, 1)},
        {ValueToSQLLiteral("", ftDate) + "::date", EmptyDate()},
        {DateTimeSecToSQLStr(kMoment) + "::timestamp", kMoment},
        {IsNullExpr("NULL::date", ftDate), EmptyDate()},
        {IsNullSQL("NULL", awkward), awkward},
        {SubstringSQL("'120-01'", 1, 3) + GetStrConcatOp() + CastToVarcharSQL("7"), "1207"},
        {NumToCharSQL(FloatToDBStr(-0.25_d)), "-0,25"},
        {DayOfSQL(DateTimeSecToSQLStr(kMoment) + "::timestamp"), kMoment.date()},
        // Every text falls into one of the parts, and the texts into all of them.
        {QString("COUNT(DISTINCT %1) FROM generate_series(1, 100) n WHERE %1 BETWEEN 0 AND 2")
             .arg(PartOfSQL("CAST(n AS text)", 3)),
         3},
        {"COUNT(*) FROM " + GetDBTableName("KOVREL", "DOVIZ") + ", " + GetDBTableName(testCompany, "TAVFIS"), 0},
    };
    for (const auto& [sql, value] : cases)
        EXPECT_EQ(SelectValue("SELECT " + sql), value) << qPrintable(sql);

    // A number literal carries no quotes, so text that is not a whole number must be refused, not
    // passed on.
    EXPECT_THROW(ValueToSQLLiteral("1 OR 1=1", ftInteger), EConvertError);
    // The name becomes one quoted identifier: it is put in lower case and its inner double quote
    // is doubled, so the point and the semicolon stay part of the name.
    EXPECT_EQ(GetDBTableName(R"(A".B; --)", "TAVFIS"), R"("a"".b; --".tavfis)");
}

// The server reads a date of the installation's format as the day it was written for, and the screen shows it back,
// also where the format puts the month first, as SQL Server's does; a format that the server reads keeps its text, and
// a text kept in the format's own order still shows its day.
TEST_F(SqlTextOnServer, DatesOfEveryFormatReadAsTheirDay)
{
    // Day and month are both below 13, so a swap would give 2 October without any error from the
    // server.
    const QDate day(2025, 2, 10);
    // Declared before the loop, so the setting is removed however the test ends and later tests do
    // not inherit the last format.
    const auto cleanUp = qScopeGuard([] { Settings::User().Remove("Ticari/VeriTabaniTarihFormati"); });
    // Month-first formats are expected as year-month-day; the others keep their own order, with a
    // two-digit year where the format has one.
    for (const auto& [format, text] : {std::pair{"mm/dd/yyyy", "2025-02-10"},
                                       {"mm.dd.yy", "2025-02-10"},
                                       {"dd/mm/yyyy", "10/02/2025"},
                                       {"dd.mm.yy", "10.02.25"},
                                       {"yyyy/mm/dd", "2025/02/10"}}) {
        Settings::User().Write("Ticari/VeriTabaniTarihFormati", format);
        TG_VClass installed;
        // Lives outside the inner scope, because the literal is built under the installed session
        // but run after that scope has ended, on the fixture's connection.
        QString literal;
        {
            const SessionScope scope(installed);
            EXPECT_EQ(DateToDBStr(day), text) << format;
            EXPECT_EQ(DBDateStrToDisplayStr(DateToDBStr(day)), "10.02.2025") << format;
            // As earlier builds kept it, in the format's own order.
            EXPECT_EQ(DBDateStrToDisplayStr(FormatDate(QString(format).replace(u'/', "'/'"), day)), "10.02.2025")
                << format;
            literal = DateToSQLStr(day);
        }
        EXPECT_EQ(SelectValue("SELECT CAST(" + literal + " AS date)"), day) << format;
    }
}

TEST_F(SqlTextOnServer, FindsRatesAndTemplates)
{
    Sql(R"(INSERT INTO KUR (SIRA) VALUES (77);
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (77, '2025-03-14', 36.5, 36.75);
           INSERT INTO SABLONMAS (SABLON_KODU, HAREKET_TURU) VALUES ('KIRA', 'M'))");
    // The rate of 14 March serves the 15th, and kind 2 picks DOV_SATIS, 36.75. For the 13th there
    // is no earlier day, and the answer is 0, not an error.
    EXPECT_EQ(KurBul(77, 2, QDate(2025, 3, 15)), 36.75_d);
    EXPECT_EQ(KurBul(77, 2, QDate(2025, 3, 13)), 0);

    EXPECT_TRUE(SablonVarMi("M"));
    EXPECT_FALSE(SablonVarMi("F"));
    // Nothing is run here: the caller gets kPackageNotRun and the user gets a message.
    EXPECT_EQ(PaketCalistir("M"), kPackageNotRun);
    EXPECT_TRUE(messages.Told("Paket çalıştırma"));
}

} // namespace
} // namespace tavelmor
