/*
 * Runs TXQuery against a live database and compares what it stored with what plain SQL reads back.
 * SetUp creates the table TBLKART, the view KART over it and the side table KARTEK, and points a
 * closed query at the view; a test then adds its rows and settings, opens the query, changes
 * fields and posts or deletes. Results come through Sql, which puts | between columns and a
 * semicolon between rows, and shows a null as nothing. Tests of rights, branches and date locks
 * change the login before they open, because the session decides what the query may do.
 */
#include "core/db/query.h"

#include "core/db/connection.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

// Grants and date locks are given for this number, and the session carries the same one, so that
// they apply to the query under test.
constexpr int kProgram = 3;

class QueryTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // KARTEK refers to TBLKART with ON UPDATE CASCADE, so a main row that changes its key
        // takes its side row along. The CHECK lets a test have the side row refused after the main
        // one was accepted: 9 passes, 10 does not. The "C" collation keeps the order of the codes
        // independent of the server's locale.
        Sql(R"(CREATE TABLE TBLKART (KOD varchar(10) COLLATE "C" PRIMARY KEY, ISIM varchar(40), TUTAR numeric(28, 8),
                                     TARIH timestamp, SUBE_KODU integer, EXTERNALREFID varchar(20));
               CALL add_audit_columns('TBLKART');
               CALL scope_view('KART', 'branch');
               CREATE TABLE KARTEK (ANAHTAR varchar(10) PRIMARY KEY REFERENCES TBLKART ON UPDATE CASCADE,
                                    PUAN integer CHECK (PUAN < 10)))");
        cards.SetTable("KART", {"KOD"});
    }

    // Adds rows past the query, one for each code between spaces: "A B" gives two rows of branch 0
    // with ISIM, TUTAR and TARIH null. The codes become part of the statement's text, so they may
    // hold no quote.
    void AddCards(const QString& codes)
    {
        Sql("INSERT INTO TBLKART (KOD, SUBE_KODU) SELECT unnest(string_to_array('" + codes + "', ' ')), 0");
    }

    // Adds a row through the query, so that stamps, rights and locks take part, unlike in
    // AddCards. What Post throws reaches the caller, with the query still in the new row.
    void Add(const QString& code, QDate date = {})
    {
        cards.Insert();
        cards["KOD"] = code;
        cards["TARIH"] = date;
        cards.Post();
    }

    // The query is closed before the login changes and opened only when the session has its module
    // and program, so that it opens under the new user's rights.
    void OpenAs(const QString& user, int branch = headOfficeBranch)
    {
        cards.Close();
        TBasisClass& session = LoginAs(user, branch);
        session.SetModulNo(12);
        session.SetProgramNo(kProgram);
        cards.Open();
    }

    // A new row may have no key yet, so a fixed word stands for it where positions are compared.
    QString Position() const { return cards.State() == dsInsert ? "new" : cards["KOD"].AsString(); }

    TXQuery cards;
};

TEST_F(QueryTest, AnInsertIsStampedAndAnUpdateWritesOnlyWhatChanged)
{
    // Quotes, $1, #0, a percent sign, a backslash and :KOD would each do harm or be taken for a
    // parameter if the value became part of the statement's text. It has to come back letter for
    // letter.
    const QString odd = R"(Şirket'in "$1" #0 %\ :KOD)";
    // The parameter names a column and its value in one text. R7 must reach EXTERNALREFID though
    // the test never sets that field.
    Session().GetCustomParams().Set_Value("ExternalData", "EXTERNALREFID=R7");
    cards.Open();
    cards["KOD"] = "A";
    cards["ISIM"] = odd;
    // Typed text has a dot between thousands and a comma before decimals, so this is stored as
    // 1234.5.
    cards["TUTAR"].SetText("1.234,50");
    cards.Post();
    EXPECT_EQ(Sql("SELECT ISIM, TUTAR, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI IS NULL, DUZELTMEYAPANKUL, EXTERNALREFID "
                  "FROM TBLKART"),
              odd + "|1234.5|0|ADMIN|f||R7");

    // A row that was only found has no change, so posting it sends nothing, not even the
    // statements of a transaction.
    ASSERT_TRUE(cards.FindKey({"A"}));
    const qint64 before = StatementCount();
    cards.Post();
    EXPECT_EQ(StatementCount(), before);

    cards["ISIM"] = "";
    cards.Post();
    // The key in the condition has a parameter name of its own, apart from :KOD, so that the old
    // key can still find the row when KOD itself is being changed.
    EXPECT_EQ(cards.LastExecutedSQL(), "UPDATE kart SET ISIM = :ISIM, DUZELTMEYAPANKUL = :DUZELTMEYAPANKUL, "
                                       "DUZELTMETARIHI = :DUZELTMETARIHI\nWHERE KOD = :WhrX_KOD");
    EXPECT_EQ(Sql("SELECT ISIM IS NULL, DUZELTMEYAPANKUL FROM TBLKART"), "t|ADMIN");
    EXPECT_EQ(cards["ISIM"].Value(), "");
}

TEST_F(QueryTest, AFailedPostKeepsTheRowAsTyped)
{
    AddCards("A");
    cards.Open();
    try {
        Add("A");
        FAIL();
    } catch (const EDuplicateKeyError& error) {
        // The server's own words, which quote the row's values, stay with the error for the log only.
        EXPECT_EQ(error.Message, Message(-5490).Text());
        EXPECT_TRUE(error.Failure.Text.contains("23505"));
    }
    EXPECT_TRUE(cards.LastErr().ErrMes.contains("23505"));
    EXPECT_EQ(cards.State(), dsInsert);
    // The refused row is still being inserted with its values, so correcting the key is enough to
    // save it.
    cards["KOD"] = "B";
    cards.Post();

    cards.FindKey({"B"});
    cards["ISIM"] = "x";
    // The row vanishes behind the query's back. An update that meets no row has to be an error, or
    // the typed change would be lost without a word.
    Sql("DELETE FROM TBLKART WHERE KOD = 'B'");
    EXPECT_THROW(cards.Post(), EKovDataBaseError);
}

TEST_F(QueryTest, ASaveRefusedAfterItsStampsCountsNoChangeOfTheirs)
{
    bool refuse = true;
    // A value set while the new row is being prepared counts as a default, so the row is still
    // unmodified after Insert.
    cards.AfterInsert += [&] { cards["SUBE_KODU"] = 0; };
    cards.BeforePost += [&] {
        if (refuse)
            throw EAbort();
    };
    cards.Open();
    cards.Insert();
    ASSERT_FALSE(cards.Modified());
    // By the time BeforePost refuses, the save has put its stamps into the row. They must not make
    // an untouched row look changed.
    EXPECT_THROW(cards.Post(), EAbort);
    EXPECT_FALSE(cards.Modified());
    cards["KOD"] = "A";
    // With a key typed, the same refusal leaves the row modified: only the stamps are discounted,
    // not what was entered.
    EXPECT_THROW(cards.Post(), EAbort);
    EXPECT_TRUE(cards.Modified());
    refuse = false;
    cards.Post();
    EXPECT_EQ(Sql("SELECT KOD, KAYITYAPANKUL FROM TBLKART"), "A|ADMIN");
}

TEST_F(QueryTest, RightsAndDateLocksHold)
{
    AddCards("A");
    const UserKey user = AddUser("AYSE");
    // The right to query alone opens the rows, but deleting, changing and adding are each refused
    // below.
    Books().Grant(user, kProgram, rightQuery);
    OpenAs("AYSE");
    EXPECT_THROW(cards.Delete(), EKovDataBaseError);
    cards["ISIM"] = "x";
    EXPECT_THROW(cards.Post(), EKovDataBaseError);
    EXPECT_THROW(Add("B"), EKovDataBaseError);

    Books().Grant(user, kProgram, rightAll);
    Books().SetDateLock(user, {QDate(2025, 1, 1), QDate(2025, 6, 30)}, kProgram);
    cards.LockDateFields = "TARIH";
    OpenAs("AYSE");
    // The lock's range is the period left open, its last day included: 30 June is saved and 1 July
    // is refused.
    Add("B", QDate(2025, 6, 30));
    EXPECT_THROW(Add("C", QDate(2025, 7, 1)), Exception);
    // The date is moved out of the range past the query, which shows that deleting is judged by
    // the date of the row, with no date typed at all.
    Sql("UPDATE TBLKART SET TARIH = '2025-07-01' WHERE KOD = 'A'");
    cards.FindKey({"A"});
    EXPECT_THROW(cards.Delete(), Exception);
    EXPECT_EQ(Sql("SELECT KOD, ISIM FROM TBLKART ORDER BY KOD"), "A|; B|");
}

TEST_F(QueryTest, ABranchSeesAndStampsItsOwnRows)
{
    AddCards("A");
    Books().AddBranch(testCompany, {5, "Ankara"});
    // An administrator is used, so that no missing right can explain the empty query: row A
    // belongs to branch 0, and the view shows branch 5 only its own rows. B is then stamped with 5
    // though nobody sets SUBE_KODU.
    OpenAs(firstAdministrator, 5);
    EXPECT_TRUE(cards.IsEmpty());
    Add("B");
    EXPECT_FALSE(cards.IsEmpty());
    EXPECT_EQ(Sql("SELECT KOD, SUBE_KODU FROM TBLKART ORDER BY KOD"), "A|0; B|5");
}

TEST_F(QueryTest, TheSupplementaryRowIsWrittenWithTheMainOneOrNotAtAll)
{
    // ANAHTAR is not set anywhere below; it takes its value from KOD. A field can be named alone
    // or with its table, as PUAN and KARTEK.PUAN.
    cards.SetMasterFields({"KART.KOD", "*KARTEK.ANAHTAR"});
    cards.SuppTableName = "KARTEK";
    cards.SuppFieldCount = 1;
    cards.Open();
    cards["KART.KOD"] = "A";
    cards["PUAN"] = 10;
    // The main row is acceptable and only PUAN breaks its CHECK, so an empty TBLKART shows that
    // both rows are written in one transaction.
    EXPECT_THROW(cards.Post(), EKovDataBaseError);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLKART"), "0");
    cards["KARTEK.PUAN"] = 1;
    cards.Post();

    // Key and side value change in one save: the cascade renames the side row to B, and PUAN is
    // then written to it under the new key.
    cards.FindKey({"A"});
    cards["KOD"] = "B";
    cards["PUAN"] = 2;
    cards.Post();
    EXPECT_EQ(Sql("SELECT * FROM KARTEK"), "B|2");

    // With this answer Post returns without writing and without an exception, so the stored 2
    // stays although 3 was typed.
    cards.OnLockedCheck += [](TLockedCheckResult& result) { result.ResultType = lcrtExit; };
    cards["PUAN"] = 3;
    cards.Post();
    EXPECT_EQ(Sql("SELECT * FROM KARTEK"), "B|2");
}

TEST_F(QueryTest, TheSupplementaryRowIsChangedWhereItIsAndAddedWhereNotWithOneStatement)
{
    // A trigger that makes the supplementary row with the main one, as the chart of accounts has.
    Sql(R"(ALTER TABLE KARTEK ADD NOTU varchar(10);
           CREATE FUNCTION make_kartek() RETURNS trigger LANGUAGE plpgsql AS $$
           BEGIN INSERT INTO KARTEK (ANAHTAR, NOTU) SELECT KOD, 'made' FROM added WHERE KOD LIKE 'T%'; RETURN NULL; END $$;
           CREATE TRIGGER make_kartek AFTER INSERT ON TBLKART REFERENCING NEW TABLE AS added
               FOR EACH STATEMENT EXECUTE FUNCTION make_kartek())");
    AddCards("OLD");
    cards.SetMasterFields({"KART.KOD", "*KARTEK.ANAHTAR"});
    cards.SuppTableName = "KARTEK";
    cards.SuppFieldCount = 1;
    cards.isDataImporting = true;
    cards.Open();
    // Returns how many statements one save sends, those of its transaction included.
    const auto post = [&] {
        const qint64 before = StatementCount();
        cards.Post();
        return StatementCount() - before;
    };

    // The transaction's two, the main row's and the supplementary row's.
    cards.Insert();
    cards["KART.KOD"] = "A";
    cards["PUAN"] = 1;
    EXPECT_EQ(post(), 4);
    cards.Insert();
    // The trigger has already made the side row of T1 when the query comes to write it. The one
    // statement has to change that row, since adding another would break the primary key; NOTU
    // keeps the trigger's value.
    cards["KART.KOD"] = "T1";
    cards["PUAN"] = 2;
    EXPECT_EQ(post(), 4);
    // An empty number goes as a null of the column's type.
    cards.Insert();
    cards["KART.KOD"] = "C";
    cards["PUAN"] = "";
    cards["NOTU"] = "n";
    EXPECT_EQ(post(), 4);
    // OLD has no side row, because the trigger acts only on codes that begin with T. With the main
    // row unchanged, its statement falls away and three remain.
    ASSERT_TRUE(cards.FindKey({"OLD"}));
    cards["PUAN"] = 3;
    EXPECT_EQ(post(), 3);
    ASSERT_TRUE(cards.FindKey({"T1"}));
    cards["PUAN"] = 4;
    EXPECT_EQ(post(), 3);
    EXPECT_EQ(Sql("SELECT ANAHTAR, PUAN, NOTU FROM KARTEK ORDER BY ANAHTAR"), "A|1|; C||n; OLD|3|; T1|4|made");

    // Refused in the change of the made row as in the adding of a missing one, the main row goes with it.
    for (const QString code : {"T2", "B"}) {
        // T2 takes the way of the row made by the trigger and B that of the missing row; PUAN 10
        // breaks the CHECK in both.
        cards.Insert();
        cards["KART.KOD"] = code;
        cards["PUAN"] = 10;
        EXPECT_THROW(cards.Post(), EKovDataBaseError) << qPrintable(code);
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLKART WHERE KOD = '" + code + "'"), "0") << qPrintable(code);
        // The refused row is still open for editing and has to be given up before the next round
        // begins another.
        cards.Cancel();
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM KARTEK"), "4");
}

TEST_F(QueryTest, WithoutKeyFieldsNothingIsDeletedOrUpdated)
{
    AddCards("A B");
    // Without a key no condition can single out one row, and a statement without a condition would
    // hit both A and B.
    cards.SetMasterFields({});
    cards.Open();
    EXPECT_THROW(cards.Delete(), EKovDataBaseError);
    cards["ISIM"] = "x";
    EXPECT_THROW(cards.Post(), EKovDataBaseError);
    EXPECT_EQ(Sql("SELECT KOD, ISIM FROM TBLKART ORDER BY KOD"), "A|; B|");
}

TEST_F(QueryTest, NothingIsWrittenUnlessARowIsEditedAndTheProgramAgrees)
{
    AddCards("A B");
    int posts = 0;
    cards.BeforePost += [&] { ++posts; };
    cards.Open();
    cards.FindKey({"B"});
    // Edit alone changes no field, so Post neither runs BeforePost nor leaves the edit state.
    cards.Edit();
    cards.Post();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(cards.State(), dsEdit);

    cards["ISIM"] = "x";
    // While a row is being changed, Delete does nothing and raises nothing. DeleteAsStored is the
    // call that deletes in that state.
    cards.Delete();
    EXPECT_EQ(cards.State(), dsEdit);
    // Beginning a new row gives up the x typed into B instead of saving it, as the count of posts
    // shows at the end. Cancel then returns to B, where the query stood.
    cards.Insert();
    cards["KOD"] = "Z";
    cards.Cancel();
    EXPECT_EQ(Position(), "B");

    // The handler answers by operation: a deletion ends in a silent EAbort, anything else in an
    // exception with the given message.
    cards.OnLockedCheck += [](TLockedCheckResult& result) {
        result.ResultType = result.CheckLockedOpr == cloDelete ? lcrtAbort : lcrtRaiseExecption;
        result.ResultMessage = "Kart kilitli.";
    };
    cards["ISIM"] = "y";
    try {
        cards.Post();
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "Kart kilitli.");
    }
    cards.Cancel();
    EXPECT_THROW(cards.Delete(), EAbort);
    // Still zero after the refused save, so the lock is checked before BeforePost runs.
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(Sql("SELECT KOD, ISIM FROM TBLKART ORDER BY KOD"), "A|; B|");
}

TEST_F(QueryTest, ADateOfThreeColumnsMustLieWithinTheLock)
{
    Sql("CREATE TABLE TBLGUN (NO integer PRIMARY KEY, YIL integer, AY integer, GUN integer)");
    const UserKey user = AddUser("AYSE");
    Books().Grant(user, kProgram, rightAll);
    Books().SetDateLock(user, {QDate(2025, 1, 1), QDate(2025, 6, 30)}, kProgram);
    LoginAs("AYSE", headOfficeBranch).SetProgramNo(kProgram);
    Session().SetModulNo(12);
    TXQuery days;
    days.SetTable("TBLGUN", {"NO"});
    days.LockDateFields = "YIL;AY;GUN";
    days.Open();
    // The two rows lie on either side of the lock's end: 30 June is saved, 1 July is refused. No
    // column holds the whole date, so the check has to put it together from year, month and day.
    for (const auto& [no, month, day] : {std::tuple(1, 6, 30), {2, 7, 1}}) {
        days.Insert();
        days["NO"] = no;
        days["YIL"] = 2025;
        days["AY"] = month;
        days["GUN"] = day;
        if (no == 1) {
            days.Post();
            continue;
        }
        try {
            days.Post();
            FAIL();
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message.startsWith(Message(-303).Text()));
        }
    }
    EXPECT_EQ(Sql("SELECT NO FROM TBLGUN"), "1");
}

TEST_F(QueryTest, OptionsAreMarkerLinesAndOnlyAChangedStatementCloses)
{
    cards.SetOptions(xqoSelectedFields, true);
    // Set twice on purpose: the marker line may stand in the statement only once, or clearing the
    // option would leave one behind.
    cards.SetOptions(xqoSelectedFields, true);
    EXPECT_EQ(cards.SQL().count("--XQueryOptionSelectedFields"), 1);
    EXPECT_TRUE(cards.GetOptions(xqoSelectedFields));
    EXPECT_FALSE(cards.GetOptions(xqoNone));
    cards.SetOptions(xqoSelectedFields, false);
    EXPECT_FALSE(cards.GetOptions(xqoSelectedFields));

    cards.Open();
    const QString sql = cards.SQL();
    // The same text leaves the query open, while a single added space already counts as another
    // statement and closes it.
    cards.SetSQL(sql);
    EXPECT_TRUE(cards.Active());
    cards.SetSQL(sql + ' ');
    EXPECT_FALSE(cards.Active());
}

TEST_F(QueryTest, ItMovesOnAsItsSettingsSay)
{
    // Every round renames or deletes a row, so all five are made anew and the query is set on C
    // again.
    const auto openAtC = [&] {
        Sql("DELETE FROM TBLKART");
        AddCards("A B C D E");
        cards.Close();
        cards.Open();
        cards.FindKey({"C"});
    };
    // Renamed to C2, the row still sorts between B and D. The neighbours are therefore the same as
    // before the save, and auNone stays on the renamed row.
    for (const auto& [setting, position] :
         {std::pair(auNext, "D"), {auPrior, "B"}, {auFirst, "A"}, {auLast, "E"}, {auNone, "C2"}, {auInsert, "new"}}) {
        openAtC();
        cards.AfterUpdateOpr = setting;
        cards["KOD"] = "C2";
        cards.Post();
        EXPECT_EQ(Position(), position);
        cards.Cancel();
        // Given up, the new row gives way to the first.
        EXPECT_EQ(Position(), setting == auInsert ? "A" : position);
    }
    for (const auto& [setting, position] :
         {std::pair(adNext, "D"), {adPrior, "B"}, {adFirst, "A"}, {adLast, "E"}, {adInsert, "new"}}) {
        openAtC();
        cards.AfterDeleteOpr = setting;
        cards.Delete();
        EXPECT_EQ(Position(), position);
        EXPECT_FALSE(cards.FindKey({"C"}));
    }
    // So does the new row that saving a new one begins.
    openAtC();
    Add("F");
    EXPECT_EQ(Position(), "new");
    cards.Cancel();
    EXPECT_EQ(Position(), "A");
}

TEST_F(QueryTest, AWindowsQueryOpensOnANewRowAndAsksBeforeDeleting)
{
    AddCards("A B");
    QObject window;
    // The owner makes the difference: a query that belongs to a window opens in a new row and asks
    // before it deletes, which cards, without an owner, does not.
    TXQuery owned(&window);
    owned.SetTable("KART", {"KOD"});
    owned.Open();
    EXPECT_EQ(owned.State(), dsInsert);
    owned["KOD"] = "Z";
    // Z is only typed, not stored, so the search fails, and a failed search must leave the new row
    // with its text as it is.
    EXPECT_FALSE(owned.FindKey({"Z"}));
    EXPECT_EQ(owned["KOD"].Value(), "Z");
    // Given up, the new row gives way to the first.
    owned.Cancel();
    EXPECT_EQ(owned["KOD"].AsString(), "A");

    owned.Last();
    // Each answer is laid ready before the question comes. No ends in EAbort with the row kept,
    // Yes deletes B, the last row.
    messages.AnswerNext(Answer::No);
    EXPECT_THROW(owned.Delete(), EAbort);
    messages.AnswerNext(Answer::Yes);
    owned.Delete();
    EXPECT_EQ(Sql("SELECT KOD FROM TBLKART"), "A");
}

TEST_F(QueryTest, ARowBeingChangedIsDeletedAsStoredOnlyWhereItsKeyStands)
{
    AddCards("A B C");
    QObject window;
    TXQuery owned(&window);
    owned.SetTable("KART", {"KOD"});
    owned.Open();
    owned.FindKey({"B"});
    owned["ISIM"] = "değişti";
    messages.AnswerNext(Answer::No);
    EXPECT_THROW(owned.DeleteAsStored(), EAbort);
    EXPECT_EQ(owned.State(), dsEdit);
    EXPECT_EQ(owned["ISIM"].AsString(), "değişti");
    // The first deletion is refused after the user has agreed, the second goes through. This shows
    // that the typed text survives a refusal that comes as late as BeforeDelete.
    int deletions = 0;
    owned.BeforeDelete += [&] {
        if (++deletions == 1)
            RaiseWarning("Silinemez.");
    };
    messages.AnswerNext(Answer::Yes);
    EXPECT_THROW(owned.DeleteAsStored(), Exception);
    EXPECT_EQ(owned["ISIM"].AsString(), "değişti");

    messages.AnswerNext(Answer::Yes);
    owned.DeleteAsStored();
    EXPECT_NE(owned.State(), dsEdit);
    EXPECT_EQ(Sql("SELECT string_agg(KOD || '=' || COALESCE(ISIM, ''), ' ' ORDER BY KOD) FROM TBLKART"), "A= C=");

    // A changed key names another row, which is not deleted for it.
    owned.FindKey({"C"});
    // The typed key is that of another stored row. The call then deletes neither A nor C, raises
    // nothing and leaves the row in editing.
    owned["KOD"] = "A";
    owned.DeleteAsStored();
    EXPECT_EQ(owned.State(), dsEdit);
    EXPECT_EQ(Sql("SELECT string_agg(KOD, ' ' ORDER BY KOD) FROM TBLKART"), "A C");
}

TEST_F(QueryTest, PacketsVisitEveryRowOnceInBothDirections)
{
    // Runs of ties cross the packets' ends, some values are null, and the moments differ by less than a minute.
    Sql(R"(INSERT INTO TBLKART (KOD, TUTAR, TARIH, SUBE_KODU)
           SELECT to_char(n * 7 % 601, 'FM000'), NULLIF(n / 140, 2), TIMESTAMP '2025-01-01' + n % 3 * INTERVAL '1.5 s', 0
           FROM generate_series(1, 600) n)");
    // 601 is prime, so n * 7 % 601 gives each code from 001 to 600 once, out of the order of
    // insertion. The whole division n / 140 makes runs of up to 140 equal amounts, and NULLIF
    // turns the run from 280 to 419 into nulls.
    const struct {
        QStringList fields, directions;
        // The query treats a null as the lowest value: first when ascending, last when descending.
        // PostgreSQL does the reverse by default, so the expected order spells it out. KOD is
        // added at the end to settle ties.
        QString order;
    } cases[] = {{{}, {}, ""},
                 {{"TUTAR"}, {"ASC"}, "TUTAR NULLS FIRST,"},
                 {{"TARIH", "TUTAR"}, {"ASC", "DESC"}, "TARIH, TUTAR DESC NULLS LAST,"}};
    // The key values go back to the server as parameters, which each driver binds in its own way.
    for (const bool odbc : {false, true}) {
        std::optional<ConnectionScope> scope;
        if (odbc)
            scope.emplace(OdbcConnection());
        // Opened anew inside the scope, so that the query takes the connection of this round; the
        // assertion below makes sure of it.
        cards.Close();
        cards.Open();
        ASSERT_EQ(cards.DataBase(), ThreadConnection());
        for (const auto& [fields, directions, order] : cases) {
            cards.SetOrderFields(fields, directions);
            const qint64 before = StatementCount();
            QStringList forwards, backwards;
            for (cards.First(); !cards.Eof(); cards.Next())
                forwards.append(Position());
            for (cards.Last(); !cards.Bof(); cards.Prior())
                backwards.prepend(Position());
            const QString expected = Sql("SELECT KOD FROM TBLKART ORDER BY " + order + " KOD");
            EXPECT_EQ(forwards.join("; "), expected) << odbc;
            EXPECT_EQ(backwards.join("; "), expected) << odbc;
            // Both walks together pass 1200 rows with at most six statements, so rows must come in
            // large packets and not one by one.
            EXPECT_LE(StatementCount() - before, 6);
        }
    }
}

TEST_F(QueryTest, TableModeKeepsTheStatementsConditionAndExpressions)
{
    AddCards("A B C D");
    cards.PacketSize = 2;
    cards.ExtraFields = "ISIM;YOK";
    for (const QString list : {"*", "KART.*, lower(KOD) AS CLC_KUCUK"}) {
        // The statement is hard to extend: its OR needs brackets before another condition can be
        // added, and whatever is appended behind the closing comment on the same line would be
        // lost in it.
        cards.SetSQL("SELECT " + list + " FROM KART WHERE KOD <> :haric OR KOD = $0 ORDER BY KOD DESC -- son",
                     {{"haric", "B"}});
        // The value for $0 would make the condition true for every row if it became part of the
        // text. As a parameter it equals no code and adds no row.
        ASSERT_TRUE(cards.RecParam({"x' OR ''='"}));
        // A, C and D meet the condition, so only two of the five steps can be made. They end on D,
        // which shows that the rows follow the key and not the statement's descending order.
        EXPECT_EQ(cards.MoveBy(5), 2);
        EXPECT_EQ(Position(), "D");
        EXPECT_FALSE(cards.FindKey({"B"}));
        EXPECT_TRUE(cards.Locate("KOD", {"c"}, {.CaseInsensitive = true}));
    }
    // Neither a computed column nor an extra field belongs to the table, so setting them begins no
    // edit. ISIM is listed as extra too, but as a real column it does not count as one.
    cards["CLC_KUCUK"] = "x";
    cards["YOK"] = "x";
    EXPECT_EQ(cards["CLC_KUCUK"].Value(), "c");
    EXPECT_EQ(cards.State(), dsBrowse);
    EXPECT_TRUE(cards.IsExtraField("YOK"));
    EXPECT_FALSE(cards.IsExtraField("ISIM"));
}

TEST_F(QueryTest, AGeneratedOrNullKeyFindsItsRow)
{
    Sql(R"(CREATE SEQUENCE TBLNOT_SEQ START 41;
           CREATE TABLE TBLNOT (NO integer PRIMARY KEY DEFAULT nextval('TBLNOT_SEQ'), TUR varchar(5), METIN text, EK bytea))");
    TXQuery notes;
    notes.SetTable("TBLNOT", {"NO", "TUR"});
    notes.SequenceName = "TBLNOT_SEQ";
    notes.GetLastRecordId = notes.ColumnSchemaSupport = true;
    notes.Open();
    EXPECT_TRUE(notes.IsAutoInc(notes["NO"]));
    // The length is given because the bytes begin with a zero, which would otherwise end the text
    // at once. NO is left empty for the sequence, which starts at 41.
    notes["EK"] = QByteArray("\0\1\xff", 3);
    notes.Post();
    EXPECT_EQ(notes.LastRecordId(), 41);

    // An empty key part has to find the null in TUR, which a plain comparison with = never
    // matches.
    ASSERT_TRUE(notes.FindKey({41, ""}));
    EXPECT_EQ(notes["EK"].AsBytes(), QByteArray("\0\1\xff", 3));
    notes["METIN"] = "__@@##__23,1398";
    notes.Post();
    EXPECT_EQ(notes["METIN"].AsString(), Message(-1398).Text());
    // A text that names no message, as one a user typed, comes back as it was written.
    for (const QString written : {"__@@##__x", "Kasa __@@##__ 1", "__@@##__1,2,3"}) {
        notes["METIN"] = written;
        notes.Post();
        EXPECT_EQ(notes["METIN"].AsString(), written);
    }

    // The number is given here and not drawn from the sequence, so LastRecordId has to come from
    // the inserted row itself.
    notes.Execute("INSERT INTO TBLNOT (NO) VALUES (7);");
    EXPECT_EQ(notes.LastRecordId(), 7);
    notes.IsReadOnly = true;
    EXPECT_THROW(notes.Execute("DELETE FROM TBLNOT"), Exception);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLNOT"), "2");
}

TEST_F(QueryTest, AForwardOnlyQueryStreamsAndStillGoesBack)
{
    TXQuery numbers;
    // The second column divides by zero at n = 20000. Up to 12000 the rows are sound; the larger
    // limit set further down reaches the failing one.
    ASSERT_TRUE(numbers.RecSQL("SELECT n, 1 / (20000 - n) FROM generate_series(1, :son) n", {{"son", 12000}}));
    numbers.Last();
    // Stepping past the end sets Eof but keeps the last row's values readable.
    numbers.Next(true);
    EXPECT_TRUE(numbers.Eof());
    EXPECT_EQ(numbers["n"].Value(), 12000);
    numbers.First();
    EXPECT_EQ(numbers["n"].Value(), 1);

    // Many rows arrive before the one that fails. The error has to be raised on the way there and
    // not be taken for the end of the rows, and asking again must not hide it.
    numbers.SetParam({"son", 30000});
    numbers.ReFresh();
    EXPECT_THROW(numbers.MoveBy(30000), EKovDataBaseError);
    EXPECT_THROW(numbers.Last(), EKovDataBaseError);
}

TEST_F(QueryTest, ARecordLockHoldsUntilTheTransactionEnds)
{
    AddCards("A B");
    Transaction transaction;
    cards.Open("KART", "KOD = 'A'");
    // SKIP LOCKED leaves out rows that another transaction holds, so A is missing as long as the
    // query's lock stands. This works only because Sql reads outside the transaction opened above.
    EXPECT_EQ(Sql("SELECT KOD FROM TBLKART FOR UPDATE SKIP LOCKED"), "B");
}

TEST_F(QueryTest, AnotherCompanyIsReadThroughItsOwnConnection)
{
    Books().AddCompany({"ESKI", "Eski", 2024});
    // Cut down to a single group, the other company's table can be told from the present one by
    // its count.
    Sql("DELETE FROM eski.TBLMUGRUP WHERE GRUP_KOD <> '1'");
    TXQuery other;
    other.SwitchMultiLogin("ESKI");
    other.RecSQL("SELECT COUNT(*) FROM MUGRUP");
    EXPECT_EQ(other.Fields(0).Value(), 1);
    EXPECT_GT(SelectValue("SELECT COUNT(*) FROM MUGRUP"), 1);

    // A scope for the same company gets the very connection that the query already uses, not a
    // second one.
    const ConnectionScope scope("ESKI");
    EXPECT_EQ(ThreadConnection(), other.DataBase());
}

TEST_F(QueryTest, AKeySearchWalksOnAcrossPacketsBothWays)
{
    // Keys (A, B) of 0, 0A, 0B, 0C, 1, 1A ... 9C, where a lone digit has a null B; C counts the rows.
    Sql(R"(CREATE TABLE TBLIKI (A integer, B varchar(5), C integer);
           INSERT INTO TBLIKI SELECT n / 4, CASE WHEN n % 4 = 0 THEN NULL ELSE chr(64 + n % 4) END, n
           FROM generate_series(0, 39) n)");
    TXQuery two;
    two.SetTable("TBLIKI", {"A", "B"});
    // Three rows to a packet, so that walks of five or six rows have to cross from one packet to
    // the next.
    two.PacketSize = 3;
    two.Open();
    const auto key = [&] { return two["A"].AsString() + two["B"].AsString(); };
    const auto count = [&] { return two["C"].AsString(); };
    // Collects up to the given number of rows, beginning with the present one, and stops early at
    // either end. The query is left one step beyond the last row collected, where there is one.
    const auto walk = [&](int steps, bool forwards, auto shown) {
        QStringList rows;
        for (int i = 0; i < steps && !(forwards ? two.Eof() : two.Bof()); ++i, forwards ? two.Next() : two.Prior())
            rows << shown();
        return rows.join(" ");
    };

    // Part of a key is enough: the search stops at the first row with A = 5, the one whose B is
    // null.
    ASSERT_TRUE(two.FindKey({5}));
    EXPECT_EQ(walk(6, true, key), "5 5A 5B 5C 6 6A");
    ASSERT_TRUE(two.FindKey({7, "B"}));
    EXPECT_EQ(walk(6, false, key), "7B 7A 7 6C 6B 6A");
    ASSERT_TRUE(two.FindKey({0, ""}));
    EXPECT_EQ(walk(3, false, key), "0");
    // A search that finds nothing leaves the query on the row where it stood.
    EXPECT_FALSE(two.FindKey({99}));
    EXPECT_EQ(key(), "0");
    two.Last();
    EXPECT_EQ(key(), "9C");

    two.SetOrderFields({"C"}, {"DESC"});
    // The search goes by A and B even while the rows are ordered by C. Key 3A belongs to n = 3 * 4
    // + 1 = 13, where the walk begins.
    ASSERT_TRUE(two.FindKey({3, "A"}));
    EXPECT_EQ(walk(5, true, count), "13 12 11 10 9");
    // The walk before ended one step beyond 9, so this one begins at 8. It leaves the query on 13,
    // the row that is changed next.
    EXPECT_EQ(walk(5, false, count), "8 9 10 11 12");
    // The row moves to the top; after posting the query stands on the row that follows it there.
    two["C"] = 100;
    two.Post();
    EXPECT_EQ(walk(3, false, count), "39 100");
    two.First();
    EXPECT_EQ(walk(2, true, count), "100 39");
}

} // namespace
} // namespace tavelmor
