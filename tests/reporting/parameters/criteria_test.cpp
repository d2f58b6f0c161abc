/*
 * Checks the conditions that a report's criteria turn into, and how a running report ends. The
 * first half runs the SQL of Criteria, and in places of ViewFilter, over small VALUES lists and
 * compares the ids that come back, so it tests which rows are chosen and not how the SQL is
 * worded. The second half starts work with RunReport, which goes on beside the test, and then
 * closes the window, cuts the connections or lets a statement fail. In those cases the run must
 * end quickly, tell its error where there is one, and leave no output.
 */
#include "core/db/sql.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "reporting/parameters/criteria.h"
#include "reporting/parameters/view_filter.h"
#include "reporting/result/result_form.h"
#include "reporting/thread/report_thread.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/forms/data_module.h"
#include "ui/tags/tags.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace tavelmor {
namespace {

using enum RestrictionType;
using Reports = CompanyTest;
// These are positions in `fields`, since a restriction names its field by index. Both lists must
// keep the same order.
enum { Kod, Tutar, Tarih };
const QList<ReportField> fields{{"Kod", "KOD"}, {"Tutar", "TUTAR", ftFloat}, {"Tarih", "TARIH", ftDate}};

TEST_F(Reports, RestrictionsChooseTheRightRows)
{
    // `ids` lists the rows that must remain. Row 3 is all NULL and shows how empty values count:
    // its code is not equal to "C", its amount counts as 0, and its date passes a range with no
    // lower bound. Amounts are accepted in both notations, so "1.200,00" finds 1200 and "12.5"
    // finds the same row as "12,5".
    const struct {
        QList<Restriction> rows;
        const char* ids;
    } cases[] = {
        {{{.field = Kod, .values = {"A'B"}}}, "1"},
        {{{.field = Kod, .type = NotEqual, .values = {"C"}}}, "1 3"},
        {{{.field = Kod, .type = NotEqual, .values = {"C"}, .negated = true}}, "2"},
        {{{.field = Kod, .type = Empty}}, "3"},
        {{{.field = Tutar, .type = LessOrEqual, .values = {"12.5"}, .negated = true}}, "2"},
        // An empty amount is 0: not above 12.5, and not between 12.5 and 1200.
        {{{.field = Tutar, .type = Greater, .values = {"12.5"}, .negated = true}}, "1 3"},
        {{{.field = Tutar, .type = GreaterOrEqual, .values = {"12.5"}, .negated = true}}, "3"},
        {{{.field = Tutar, .type = Between, .values = {"12.5", "1200"}, .negated = true}}, "3"},
        {{{.field = Kod, .type = Like, .values = {"A%"}, .negated = true}}, "2 3"},
        {{{.field = Tutar, .type = Like, .values = {"12.%"}}}, "1"},
        {{{.field = Tutar, .type = InList, .values = {"1.200,00", "7"}}}, "2"},
        {{{.field = Tutar, .type = InList, .values = {"12,5", "7"}}}, "1"},
        {{{.field = Tarih, .type = Between, .values = {"", "31.01.2025"}}}, "1 3"},
        {{{.field = Kod, .values = {"C"}},
          {.bracket = Bracket::OrOpen},
          {.field = Tutar, .type = Greater, .values = {"1"}},
          {.field = Kod, .type = Like, .values = {"A%"}},
          {.bracket = Bracket::Close}},
         "1 2"},
        // A code that was never filled is not C either.
        {{{.bracket = Bracket::Open},
          {.bracket = Bracket::NotOpen},
          {.field = Kod, .values = {"C"}},
          {.bracket = Bracket::Close},
          {.bracket = Bracket::Close}},
         "1 3"},
    };
    // However the installation says that its database writes numbers: SQL has a decimal point.
    const auto cleanUp = qScopeGuard([] { Settings::User().Remove("Ticari/VeriTabaniSayiFormati"); });
    for (const char* separator : {".", ","}) {
        // The setting is written before LoginAs so that the session starts with it.
        Settings::User().Write("Ticari/VeriTabaniSayiFormati", separator);
        LoginAs();
        for (const auto& [rows, ids] : cases) {
            Criteria restored{fields};
            // The criteria go through JSON and back before use, so each case also proves that
            // values, negation and brackets survive being stored.
            restored.FromJson(Criteria{fields, rows}.ToJson());
            const QString sql =
                R"(SELECT ID FROM (VALUES (1, 'A''B', 12.5, DATE '2025-01-31'), (2, 'C', 1200, DATE '2025-02-01'),
                                                          (3, NULL, NULL, NULL)) T (ID, KOD, TUTAR, TARIH) WHERE )";
            // The query has no ORDER BY, so the expected ids follow the order of the VALUES list.
            EXPECT_EQ(SelectTexts(sql + restored.Where()).join(' '), ids)
                << separator << qUtf8Printable(restored.Where());
        }
    }
}

// Names sort in Turkish order, and a range of them takes what the sorted list shows between its bounds: Ç after C, I
// before İ, both before J, whatever the collation of the database.
TEST_F(Reports, ARangeOfNamesFollowsTheTurkishAlphabet)
{
    // turkishOrder asks for comparison by the Turkish alphabet on this field.
    const QList<ReportField> names{{.caption = "Ad", .sql = "AD", .turkishOrder = true}};
    const struct {
        RestrictionType type;
        FilterOperator comparison;
        QStringList values;
        const char* ids;
    } cases[] = {
        {Between, FilterOperator::Between, {"A", "D"}, "1 2"},
        {Less, FilterOperator::Less, {"J"}, "1 2 3 4 5"},
        {GreaterOrEqual, FilterOperator::GreaterOrEqual, {"İ"}, "4 6"},
    };
    for (const auto& [type, comparison, values, ids] : cases) {
        const Criteria criteria{names, {{.field = 0, .type = type, .values = values}}};
        // value(1) gives an empty text where a case has only one bound.
        const ViewFilter filter{names, {{0, comparison, values.value(0), values.value(1)}}};
        for (const QString& condition : {criteria.Where(), filter.SQLTxt()}) {
            EXPECT_EQ(
                SelectTexts(R"(SELECT ID FROM (VALUES (1, 'Alıcılar'), (2, 'Çekler'), (3, 'Dönem'), (4, 'İndirim'),
                                                            (5, 'Irmak'), (6, 'Zeytin')) T (ID, AD) WHERE )" +
                            condition + " ORDER BY ID")
                    .join(' '),
                QString(ids))
                << qUtf8Printable(condition);
        }
    }
}

TEST_F(Reports, ATagRestrictionTakesTheTagInAnyCase)
{
    // Record 2 carries two tags, and "Kira" and "kira" are saved separately, so one search has to
    // find both spellings.
    for (const auto& [text, record] : {std::pair{"Kira", "1"}, {"kira", "2"}, {"ŞUBE2", "2"}, {"Irmak", "3"}}) {
        TKovrelTagDetailItem use{12, 4};
        use.PrepareData({record}, {{"TBLTAVMAS", "TAVMAS"}});
        TKovrelTag{text, {use}}.SaveOrUpdate();
    }
    // The field is the record's ID; isTag makes the restriction's value a tag's text, looked up
    // among the tags of records in TAVMAS.
    const QList<ReportField> tagged{{.caption = "Etiket", .sql = "ID", .table = "TAVMAS", .isTag = true}};
    // Case is folded by Turkish rules: "KİRA" matches "kira", while "İRMAK" folds to "irmak" and
    // does not match "Irmak", whose lower case is "ırmak". The negated case returns the records
    // without the tag, here only 3.
    for (const auto& [text, negated, ids] : {std::tuple{"KİRA", false, "1 2"},
                                             {"şube2", false, "2"},
                                             {"İRMAK", false, ""},
                                             {"IRMAK", false, "3"},
                                             {"kira", true, "3"}}) {
        const Criteria criteria{tagged, {{.field = 0, .values = {text}, .negated = negated}}};
        EXPECT_EQ(
            SelectTexts("SELECT ID FROM (VALUES ('1'), ('2'), ('3')) T (ID) WHERE " + criteria.Where() + " ORDER BY ID")
                .join(' '),
            QString(ids))
            << text;
    }
}

// A text typed in another case than the rows hold still finds them, by Turkish rules: "izmir" is "İzmir", not "IZMIR".
// An empty mask is "no text": in the parameter form a text that was never filled counts too, in the frame it does not.
TEST_F(Reports, ATextRestrictionTakesTheTextInAnyTurkishCase)
{
    using Op = FilterOperator;
    const QString rows = "SELECT ID FROM (VALUES (1, 'İzmir'), (2, 'IZMIR'), (3, 'izmir'), (4, 'ızmır'), (5, ''), "
                         "(6, NULL), (7, 'Çorum')) T (ID, KOD) WHERE ";
    // `ids` is what the parameter form's Criteria must find and `framed` what the frame's
    // ViewFilter must find. They differ only for the empty mask, where the NULL row 6 counts for
    // the first alone. For NotEqual both take the empty and the NULL row.
    const struct {
        RestrictionType type;
        Op comparison;
        QStringList values;
        const char* ids;
        const char* framed;
    } cases[] = {
        {Equal, Op::Equal, {"izmir"}, "1 3", "1 3"},
        {Equal, Op::Equal, {"IZMIR"}, "2 4", "2 4"},
        {Equal, Op::Equal, {"çORUM"}, "7", "7"},
        {NotEqual, Op::NotEqual, {"İZMİR"}, "2 4 5 6 7", "2 4 5 6 7"},
        {InList, Op::In, {"İZMİR", "ÇORUM"}, "1 3 7", "1 3 7"},
        {Like, Op::Like, {"iZ%"}, "1 3", "1 3"},
        {Like, Op::Like, {""}, "5 6", "5"},
    };
    for (const auto& [type, comparison, values, ids, framed] : cases) {
        const Criteria criteria{fields, {{.field = Kod, .type = type, .values = values}}};
        EXPECT_EQ(SelectTexts(rows + criteria.Where() + " ORDER BY ID").join(' '), QString(ids))
            << qUtf8Printable(criteria.Where());
        // The filter takes a list as one typed text, "İZMİR, ÇORUM", where Criteria takes separate
        // values.
        const QString typed = comparison == Op::In ? values.join(", ") : values.value(0);
        // This filter is given just the one field, so its index is 0 whatever Kod is.
        const ViewFilter filter{{fields[Kod]}, {{0, comparison, typed}}};
        EXPECT_EQ(SelectTexts(rows + filter.SQLTxt() + " ORDER BY ID").join(' '), QString(framed))
            << qUtf8Printable(filter.SQLTxt());
    }
}

TEST_F(Reports, ADraftCannotNameItsOwnSql)
{
    Criteria criteria{fields};
    // A field in stored criteria is accepted only if it is one of the report's own, so the text of
    // a draft never becomes SQL by itself.
    EXPECT_THROW(criteria.FromJson({{"order", QJsonArray{QJsonObject{{"field", "pg_sleep(9)"}}}}}), EKovrelWarning);
}

TEST_F(Reports, ASortKeyIsDroppedOnlyWhenTheReportHasIt)
{
    const Criteria criteria{.fields = fields, .levels = {{Kod, true}, {Tarih}}};
    // The report's own keys come first and the user's levels follow. TARIH is dropped because
    // F.TARIH is the same column behind a table prefix; KOD stays, although HESAP_KODU contains
    // its letters, because whole names are compared.
    EXPECT_EQ(criteria.OrderBy({}, {"HESAP_KODU", "F.TARIH"}), " ORDER BY HESAP_KODU, F.TARIH, KOD DESC");
}

TEST_F(Reports, ClosingTheWindowCancelsTheStatement)
{
    TRaporForm result({});
    result.Show();
    RunReport(result, [](ReportWriter&) { Select("SELECT pg_sleep(60)"); });
    // Gives the statement time to reach the server, so that Close meets it while it runs.
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(result.Close());
    // The statement would sleep for 60 seconds, so ending within 20 shows that it was cancelled
    // and not waited for.
    EXPECT_LT(timer.elapsed(), 20'000);
    // Lets events still queued by the run arrive; none of them may mark the closed report as
    // finished.
    QTest::qWait(20);
    EXPECT_FALSE(result.Finished());
}

TEST_F(Reports, ClosingTheWindowBetweenTwoStatementsEndsTheRunAtTheNextOne)
{
    TRaporForm result({});
    result.Show();
    // Atomic, because the run sets these flags while the test reads them.
    std::atomic<bool> firstRead = false;
    std::atomic<bool> secondRead = false;
    RunReport(result, [&](ReportWriter&) {
        Select("SELECT 1");
        firstRead = true;
        // During this pause no statement is running that could be cancelled. The close has to be
        // remembered until the next Select, which must end the run before secondRead is set.
        QThread::msleep(300);
        Select("SELECT 2");
        secondRead = true;
    });
    while (!firstRead)
        QThread::msleep(1);
    EXPECT_TRUE(result.Close());
    EXPECT_FALSE(secondRead);
    QTest::qWait(20);
    EXPECT_FALSE(result.Finished());
}

// A report that tells something on its way, closed, or whose connections the server ends, at every moment of its
// run: the window goes within a second; a lost server is told in the program's words, and the window goes with it.
TEST_F(Reports, ARunClosedOrCutOffAtAnyMomentEndsAtOnceAndTellsWhy)
{
    enum class End { Close, Server };
    // Four rows of at least 4 ms each, with a message after the second, make a run of 16 ms or
    // more. Delays from 0 to 40 ms in steps of 2 therefore strike before, during and, on a quick
    // machine, after it.
    const auto work = [](ReportWriter& report) {
        report.SetColumns({TextColumn("Kod")});
        report.Titles();
        for (int row = 0; row < 4; ++row) {
            report.Line({SelectValue("SELECT 'A' || pg_sleep(0.004)").AsString()});
            if (row == 1)
                Tell(QString("ara"));
        }
    };
    for (const End end : {End::Close, End::Server}) {
        for (int delay = 0; delay <= 40; delay += 2) {
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms";
            {
                TRaporForm result({});
                result.Output.YaziciIslemi = TYaziciIslemi::yiYazMa;
                result.Show();
                RunReport(result, work);
                QElapsedTimer clock;
                // Events are processed while waiting, so that the window can take the run's rows
                // and its message as it would in use.
                for (clock.start(); !clock.hasExpired(delay);)
                    QCoreApplication::processEvents();
                // The second allowed for ending counts from here, not from the start of the run.
                clock.restart();
                if (end == End::Close) {
                    EXPECT_TRUE(result.Close()) << at;
                } else {
                    // Ends the other client connections to this database, the report's among them,
                    // and waits up to 5 seconds for each to go. The connection that runs this
                    // query is spared, as the test still needs it.
                    Sql("SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE datname = "
                        "current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
                    while (result.isVisible() && !result.Finished() && !clock.hasExpired(1000))
                        QCoreApplication::processEvents();
                }
                EXPECT_LT(clock.elapsed(), 1000) << at;
                // The answer is ignored on purpose: whether the run got as far as its message
                // depends on the delay. The call only claims it if it is there.
                messages.Told("ara");
                // A run that finished before the cut has lost nothing, so there is no connection
                // error to expect.
                if (end == End::Server && !result.Finished()) {
                    EXPECT_TRUE(messages.Told("bağlantı")) << at;
                    EXPECT_FALSE(result.isVisible()) << at;
                }
            }
            // Objects waiting for deleteLater are destroyed here, after the form has left its
            // scope, so that nothing of one round reaches the next of the 42.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The test's own session must still work after each round.
            EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1) << at;
        }
    }
}

TEST_F(Reports, AFailedRunShowsItsErrorAndPutsNothingOut)
{
    QTemporaryDir folder;
    // The title and a line are written before the failing statement, so there is partial output
    // that must not reach the file.
    const auto failing = [](ReportWriter& report) {
        report.SetColumns({TextColumn("Kod")});
        report.Titles();
        report.Line({"100"});
        Select("SELECT KOD FROM OLMAYAN_TABLO");
    };
    for (const bool unattended : {false, true}) {
        TBasGFrmDM module(12, false);
        module.FromRaporCalistir = unattended;
        TRaporForm result({.module = 12, .program = 100, .caption = "Liste"});
        if (!unattended)
            result.Show();
        result.Output.TextFileName = folder.filePath("liste.txt");
        RunReport(result, failing);
        // In the program's words, with the server's folded away: shown to whoever sees the window, and the unattended
        // caller's failure.
        try {
            // Throws the run's error whether or not the window is shown; getting past this line is
            // the failure.
            result.WaitForReport();
            ADD_FAILURE() << unattended;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Source.number, 14587) << unattended;
            // The server folds the unquoted table name to lower case, hence the spelling searched
            // for. It may appear in Details but not in the message itself.
            EXPECT_FALSE(error.Message.contains("olmayan_tablo")) << unattended;
            EXPECT_TRUE(error.Details.contains("olmayan_tablo")) << unattended;
        }
        EXPECT_FALSE(result.Finished());
        EXPECT_FALSE(QFile::exists(result.Output.TextFileName));
        // An unattended run shows nothing and leaves the error to its caller; otherwise exactly
        // one message is shown.
        ASSERT_EQ(messages.unclaimed.size(), unattended ? 0 : 1);
        if (!unattended) {
            // The details are looked at first, while the message is still unclaimed; Told then
            // claims it.
            EXPECT_TRUE(messages.unclaimed.first().details.contains("olmayan_tablo"));
            EXPECT_TRUE(messages.Told(Message(14587)));
        }
    }
}

} // namespace
} // namespace tavelmor
