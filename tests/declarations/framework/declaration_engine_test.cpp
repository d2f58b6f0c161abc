/*
 * Drives TBeyannameBaseEngine against a PostgreSQL database: numbering, drafts, copies, saving in
 * another version, refusals when another station got there first, and lookup tables. The database
 * tests put rows in with plain SQL, let the engine act as an open window would, and compare what
 * the tables then hold. In those comparisons Sql() gives a result as text, with | between columns
 * and a semicolon between rows. A refusal shows as an EKovrelWarning, after which the tests check
 * that stored rows and drafts stayed as they were. An engine can be built for a number without a
 * row, which the lookup tests rely on.
 */
#include "core/db/sql.h"
#include "declarations/framework/declaration_engine.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/printers.h"
#include "support/silent_relay.h"

namespace tavelmor {
namespace {

// Tests compare the Source of a warning with these, so a change of wording does not break them.
constexpr Message BeyannameArtikYok{3490};
constexpr Message BaskasiGonderdi{14361};
constexpr Message BaskasiIsliyor{14531};
constexpr char kFirst[] = "000000000000001";

class DeclarationEngine : public CompanyTest {
protected:
    /// A declaration as the register stores it, with what the authority knows of it.
    void AddDeclaration(const QString& number, int durum = 0)
    {
        // Written past the engine so that a test can start from a state of its choice. The row
        // already carries an authority id and status, which lets a copy be seen to drop them.
        Sql(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                           VERGIDAIRENO, DURUM, BEYANNAMEID, GIB_DURUM, ACIKLAMA, VERIONCESISCRIPT)
                       VALUES ('%1', 7, '1', 2025, 3, 2025, 3, '034251', %2, 'GIB-1', 'Onaylandı', 'Mart', 'x = 1'))")
                .arg(number)
                .arg(durum));
    }

    // Reads the row anew on each call, so a copy kept by a test can go stale. A number without a
    // row gives data with an empty BeyannameNo instead of an error.
    TBeyannameBaseData Data(const QString& number) { return TBeyannameBaseData::Read(number); }
};

TEST_F(DeclarationEngine, NumbersFollowTheHighestStoredOneIn64Bits)
{
    EXPECT_EQ(GetNewBeyannameNo(true), "000000000000001");
    AddDeclaration("000000000000041");
    EXPECT_EQ(GetNewBeyannameNo(true), "000000000000042");
    // With false the highest stored number itself is returned, not the one after it.
    EXPECT_EQ(GetNewBeyannameNo(false), "000000000000041");
    // 4294967296 is 2 to the power 32. In 32 bits it would wrap to 0, and the next number would be
    // lower than those in use.
    AddDeclaration("000004294967296");
    EXPECT_EQ(GetNewBeyannameNo(true), "000004294967297");
}

TEST_F(DeclarationEngine, ADeclarationHasOneDraftWhichSavingReplacesAndWhichGoesWithIt)
{
    AddDeclaration("000000000000001");
    TBeyannameBaseEngine engine("000000000000001");
    EXPECT_EQ(engine.GetFormSavedData(), std::nullopt);
    engine.SaveFormData(QByteArray("first"));
    engine.SaveFormData(QByteArray("second"));
    // A save without contents keeps what the draft holds.
    engine.SaveFormData(std::nullopt);
    // The column is binary and comes back as hex: 73 65 63 6f 6e 64 are the letters of "second". A
    // single row shows that the second save replaced the first.
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, FORMDATA FROM TBLBEYANNAMETASLAK"), "000000000000001|\\x7365636f6e64");
    EXPECT_EQ(Sql("SELECT DURUM FROM TBLBEYANNAME"), "1");

    TBeyannameBaseEngine reopened("000000000000001");
    EXPECT_EQ(reopened.GetFormSavedData(), QByteArray("second"));

    // Deleting the declaration must take its draft along, since numbers are reused and a leftover
    // would open under the next owner.
    Sql("DELETE FROM TBLBEYANNAME");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
    // The next declaration that takes the number finds no draft of the one before.
    AddDeclaration("000000000000001");
    EXPECT_EQ(TBeyannameBaseEngine("000000000000001").GetFormSavedData(), std::nullopt);
}

TEST_F(DeclarationEngine, SavingAsCopiesTheDeclarationUnderTheNextNumberAsANewFiling)
{
    AddDeclaration("000000000000001");
    TBeyannameBaseEngine engine("000000000000001");
    engine.SaveFormData(QByteArray("original"));
    // Set by SQL after the draft is saved, because the engine refuses to save over state 6.
    // Copying a declaration in that state is still allowed.
    Sql("UPDATE TBLBEYANNAME SET DURUM = 6");
    TBeyannameBaseData data = Data("000000000000001");

    // Changes data to describe the copy and moves the engine to it, so later saves go to
    // 000000000000002. The state starts over at 1 and the authority's id and status are emptied,
    // while period, note and script are carried over.
    engine.SaveAs(data, QByteArray("copy"));
    EXPECT_EQ(data.BeyannameNo, "000000000000002");
    EXPECT_EQ(data.Durum, int(TBeyannameDurum::bdKaydedildi));
    EXPECT_EQ(data.BeyannameId, "");
    EXPECT_EQ(data.BeyannameGibDurum, "");
    EXPECT_EQ(engine.GetBeyannameNo(), "000000000000002");
    EXPECT_EQ(Sql(R"(SELECT BEYANNAMENO, DURUM, BEYANNAMEID, GIB_DURUM, SURUM, BAS_AY, ACIKLAMA, VERIONCESISCRIPT
                     FROM TBLBEYANNAME ORDER BY 1)"),
              "000000000000001|6|GIB-1|Onaylandı|1|3|Mart|x = 1; 000000000000002|1|||1|3|Mart|x = 1");
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAMETASLAK ORDER BY 1"),
              "000000000000001|original; 000000000000002|copy");

    // A later save of the copy is the copy's.
    engine.SaveFormData(QByteArray("copy, changed"));
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAMETASLAK ORDER BY 1"),
              "000000000000001|original; 000000000000002|copy, changed");
}

TEST_F(DeclarationEngine, ADeclarationThatNoLongerExistsIsNeitherCopiedNorMarked)
{
    TBeyannameBaseEngine engine("000000000000009");
    TBeyannameBaseData data;
    data.BeyannameNo = "000000000000009";
    try {
        engine.SaveAs(data, QByteArray("copy"));
        ADD_FAILURE() << "saved as";
    } catch (const EKovrelWarning& warning) {
        EXPECT_EQ(warning.Source, BeyannameArtikYok) << qPrintable(warning.Message);
    }
    // A refused copy must not leave the caller with a number that was never stored.
    EXPECT_EQ(data.BeyannameNo, "000000000000009");
    EXPECT_THROW(engine.SaveFormData(QByteArray("x")), EKovrelWarning);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAME"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
}

// Another station deletes the declaration that a window has open and registers another, which takes its number: the
// window neither saves, copies nor takes parameters into the new one.
TEST_F(DeclarationEngine, AWindowChangesNothingOfADeclarationRegisteredAnewUnderItsNumber)
{
    AddDeclaration(kFirst);
    AddDeclaration("000000000000002");
    Sql("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI) VALUES ('000000000000002', 'txtA', 0)");
    TBeyannameBaseEngine engine(kFirst);
    // The window meets the first declaration here, before its row is replaced. Later calls are
    // judged against that declaration and not by the number alone, which exists again by then.
    EXPECT_FALSE(engine.GetFormSavedData());
    TBeyannameBaseData data = Data(kFirst);
    Sql("DELETE FROM TBLBEYANNAME WHERE BEYANNAMENO = '000000000000001'");
    AddDeclaration(kFirst);
    Sql("UPDATE TBLBEYANNAME SET ACIKLAMA = 'Nisan', KAYITYAPANKUL = 'DİĞER', KAYITTARIHI = CURRENT_TIMESTAMP "
        "WHERE BEYANNAMENO = '000000000000001'");

    // Runs four ways to write through one stale engine. Each must be refused with the same
    // message, and the checks after the loop show that none left a partial change.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { engine.SaveFormData(QByteArray("March")); }, [&] { engine.SaveAs(data, QByteArray("March")); },
             [&] { engine.SaveAsDifferentVersion(data, QByteArray("March"), "2"); },
             [&] { engine.CopyParams({}, "000000000000002"); }}) {
        try {
            change();
            ADD_FAILURE() << "changed the new declaration";
        } catch (const EKovrelWarning& warning) {
            EXPECT_EQ(warning.Source, BeyannameArtikYok) << qPrintable(warning.Message);
        }
    }
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, DURUM, ACIKLAMA, COALESCE(S_YEDEK1, '') FROM TBLBEYANNAME ORDER BY 1"),
              "000000000000001|0|Nisan|; 000000000000002|0|Mart|");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
    EXPECT_EQ(Sql("SELECT BEYANNAMENO FROM TBLBEYANNAMEPRMTANIM"), "000000000000002");
    EXPECT_EQ(data.BeyannameNo, kFirst);

    // A window that opened the new declaration saves it.
    TBeyannameBaseEngine fresh(kFirst);
    fresh.GetFormSavedData();
    fresh.SaveFormData(QByteArray("April"));
    EXPECT_EQ(Sql("SELECT DURUM FROM TBLBEYANNAME WHERE BEYANNAMENO = '000000000000001'"), "1");
}

TEST_F(DeclarationEngine, ADeclarationFiledAtAnotherStationKeepsItsStateAndDraftAgainstAWindowThatReadItBefore)
{
    // States 4, 5 and 6 all count as filed. Deleting the row also removes its draft, so each round
    // starts without one.
    for (const int filed : {4, 5, 6}) {
        Sql("DELETE FROM TBLBEYANNAME");
        AddDeclaration(kFirst);
        TBeyannameBaseEngine engine(kFirst);
        engine.SaveFormData(QByteArray("sent"));
        // Read while the state is still 1, so the window's copy is out of date once the next
        // statement sets the filed state.
        TBeyannameBaseData data = Data(kFirst);
        Sql(QString("UPDATE TBLBEYANNAME SET DURUM = %1").arg(filed));

        for (const auto& save : std::initializer_list<std::function<void()>>{
                 [&] { engine.SaveFormData(QByteArray("later")); },
                 [&] { engine.SaveAsDifferentVersion(data, QByteArray("later"), "2"); }}) {
            try {
                save();
                ADD_FAILURE() << "saved over state " << filed;
            } catch (const EKovrelWarning& warning) {
                EXPECT_EQ(warning.Source, BaskasiGonderdi) << qPrintable(warning.Message);
            }
        }
        EXPECT_EQ(Sql("SELECT DURUM, COALESCE(S_YEDEK1, '') FROM TBLBEYANNAME"), QString("%1|").arg(filed));
        EXPECT_EQ(Sql("SELECT convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAMETASLAK"), "sent");
        EXPECT_EQ(data.Durum, int(TBeyannameDurum::bdKaydedildi));
    }
    // Nor does a window that read it as sent save it in another version: the authority holds its figures and state.
    TBeyannameBaseData sent = Data(kFirst);
    ASSERT_TRUE(IsFiled(sent.State()));
    EXPECT_THROW(TBeyannameBaseEngine(kFirst).SaveAsDifferentVersion(sent, QByteArray("another"), "2"), EKovrelWarning);
    EXPECT_EQ(Sql("SELECT DURUM, COALESCE(S_YEDEK1, ''), convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAME JOIN "
                  "TBLBEYANNAMETASLAK USING (BEYANNAMENO)"),
              "6||sent");
    // Once it is deleted at the authority it is a saved draft again, which the window may change.
    TBeyannameBaseEngine::UpdateBeyannameDurum(kFirst, TBeyannameDurum::bdKaydedildi);
    TBeyannameBaseEngine(kFirst).SaveFormData(QByteArray("changed"));
    EXPECT_EQ(Sql("SELECT DURUM, convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAME JOIN TBLBEYANNAMETASLAK USING "
                  "(BEYANNAMENO)"),
              "1|changed");
}

// Another station's job at the authority holds the declaration, and the server stops just after it has answered the
// check that finds so: the save tells that the connection was lost, the refusal's words in the details, where it told
// only the refusal and the loss went unsaid. Nothing is stored, and on a new connection the save is refused as before.
TEST_F(DeclarationEngine, ASaveRefusedJustBeforeTheServerWentTellsTheLostServer)
{
    AddDeclaration(kFirst);
    const TBeyannameBaseData data = Data(kFirst);
    AdminConnection& other = database.AsSession();
    // An advisory lock belongs to its database session, so it has to be taken on a second
    // connection to stand in the engine's way. The hashed key is made of schema, .BEYANNAME/ and
    // number, and must match the engine's own, or the saves would go through.
    other.Execute(QString("SELECT pg_advisory_lock(hashtextextended('%1.BEYANNAME/%2', 0))")
                      .arg(Sql("SELECT current_schema()"), kFirst));
    const QString refusal = BaskasiIsliyor.Format(kFirst).Text();
    // The engine's connection passes through the relay, which can cut it, while the other
    // connection does not and so keeps its lock.
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());
    TBeyannameBaseEngine engine(kFirst);

    // The server answers the unit's beginning and the check of the declaration's job, and goes.
    ExpectEachTellsTheLossThenIsRefused(relay, 2, refusal,
                                        {[&] { engine.SaveFormData(QByteArray("later")); },
                                         [&] {
                                             TBeyannameBaseData shown = data;
                                             engine.SaveAsDifferentVersion(shown, QByteArray("later"), "2");
                                         }},
                                        [](const EKovrelWarning& warning) { return warning.Source == BaskasiIsliyor; });
    EXPECT_EQ(Sql("SELECT DURUM, COALESCE(S_YEDEK1, '') FROM TBLBEYANNAME"), "0|");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
    // Session locks outlast a transaction, so without this the declaration would stay held on that
    // connection.
    other.Execute("SELECT pg_advisory_unlock_all()");
}

TEST_F(DeclarationEngine, SavingInAnotherVersionKeepsTheWindowsContents)
{
    AddDeclaration("000000000000001");
    TBeyannameBaseEngine engine("000000000000001");
    engine.SaveFormData(QByteArray("before"));
    TBeyannameBaseData data = Data("000000000000001");
    // The window was loaded from its draft and then edited.
    ASSERT_EQ(engine.GetFormSavedData(), QByteArray("before"));
    engine.SaveAsDifferentVersion(data, QByteArray("edited"), "2");
    // State 3 marks a save into another version. SURUM keeps the version 1 it was registered with,
    // and the target 2 goes to S_YEDEK1.
    EXPECT_EQ(Sql("SELECT DURUM, SURUM, S_YEDEK1 FROM TBLBEYANNAME"), "3|1|2");
    EXPECT_EQ(Sql("SELECT convert_from(FORMDATA, 'UTF8') FROM TBLBEYANNAMETASLAK"), "edited");
    EXPECT_EQ(data.YeniSurum, "2");
    EXPECT_EQ(data.Durum, 3);

    // Without a version the state is written and the version it was saved into stays.
    engine.SaveAsDifferentVersion(data, QByteArray("edited"), "");
    // An empty version leaves S_YEDEK1 at 2 in the table but empties YeniSurum in data, so the two
    // differ from here on.
    EXPECT_EQ(Sql("SELECT DURUM, S_YEDEK1 FROM TBLBEYANNAME"), "3|2");
    EXPECT_EQ(data.YeniSurum, "");
}

TEST_F(DeclarationEngine, TheDataOfARowComeWithItsPeriod)
{
    AddDeclaration("000000000000001");
    // February of a leap year shows that the end date is worked out from year and month: 29
    // February 2024.
    Sql("UPDATE TBLBEYANNAME SET BAS_AY = 2, BIT_AY = 2, BAS_YIL = 2024, BIT_YIL = 2024, DUZELTMEBYN = 'E'");
    const TBeyannameBaseData data = Data("000000000000001");
    EXPECT_EQ(data.BeyannameTipi, TBeyannameTipi::btXXX);
    EXPECT_EQ(data.VergiDairesiNo, "034251");
    EXPECT_TRUE(data.DuzeltmeBeyan);
    EXPECT_FALSE(data.KanSurGec);
    EXPECT_EQ(data.GetBasTar(), QDate(2024, 2, 1));
    EXPECT_EQ(data.GetBitTar(), QDate(2024, 2, 29));
    EXPECT_EQ(Data("000000000000002").BeyannameNo, "");
}

/// A family with a table of its own beside the shared ones.
class TFamilyEngine : public TBeyannameBaseEngine {
public:
    using TBeyannameBaseEngine::TBeyannameBaseEngine;
    // Counts requests to build, not tables built: it goes up before the name is looked at, so an
    // unknown name counts too.
    int built = 0;

protected:
    void RehberleriOlustur(const QString& name) override
    {
        ++built;
        // The base adds the shared tables. Left out, names such as vergiDaireleri would not be
        // found.
        TBeyannameBaseEngine::RehberleriOlustur(name);
        if (name != "KazancTespitSekli")
            return;
        auto table = std::make_shared<TBynRehber>(name, "Kazanç", 1, 400, 250);
        table->Columns.AddColumn("Kod", ftInteger, taLeftJustify, 20);
        table->Columns.AddColumn("Aciklama", ftString, taLeftJustify, 0);
        // The rows go in as 10, 2, 1, so the pick list's 1, 2, 10 must come from sorting, and by
        // number, since as text 10 would precede 2.
        table->Rows.AddRow("10", {"10", "Serbest Meslek"});
        table->Rows.AddRow("2", {"2", "Bilanço Esasi"});
        table->Rows.AddRow("1", {"1", "İşletme Hesabı"});
        AddRehber(name, std::move(table));
    }
};

TEST(DeclarationEngineLookups, TablesAreBuiltOnFirstRequestAndKeptButUnknownNamesAreAskedEachTime)
{
    TFamilyEngine engine("000000000000001");
    const TBynRehber* own = engine.GetRehber("KazancTespitSekli");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(engine.GetRehber("KazancTespitSekli"), own);
    EXPECT_EQ(engine.built, 1);
    EXPECT_EQ(engine.GetRehberDisplayValue("KazancTespitSekli", "2"), "Bilanço Esasi");
    EXPECT_EQ(engine.GetRehberDisplayValue("KazancTespitSekli", "4"), "4");
    // Column names match without regard to case, aciklama finding Aciklama, while the table names
    // below must match exactly.
    EXPECT_EQ(engine.GetRehberFieldValue("KazancTespitSekli", "1", "aciklama"), "İşletme Hesabı");
    EXPECT_TRUE(engine.ValidateRehberValue("KazancTespitSekli", "1"));
    EXPECT_FALSE(engine.ValidateRehberValue("KazancTespitSekli", "01"));

    EXPECT_EQ(engine.GetRehber("kazanctespitsekli"), nullptr);
    EXPECT_EQ(engine.GetRehber("kazanctespitsekli"), nullptr);
    // One build for the known table plus one for each of the two failed requests: misses are not
    // remembered.
    EXPECT_EQ(engine.built, 3);
    EXPECT_EQ(engine.GetRehberDisplayValue("yok", "7"), "7");
    EXPECT_FALSE(engine.ValidateRehberValue("yok", "7"));
    EXPECT_EQ(engine.GetValueFromRehber("yok", {}), "");

    // The shared lists answer first.
    EXPECT_EQ(engine.GetRehberDisplayValue("ayRehber", "03"), "Mart");
}

TEST(DeclarationEngineLookups, AnEditionIsFiledUnderTheNameItWasAskedForNotUnderItsTablesName)
{
    TFamilyEngine engine("000000000000001");
    const TBynRehber* newer = engine.GetRehber("vergiDaireleriYeni");
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->Name, "vergiDaireleri");
    // The older edition is a table of its own, although its name is the same.
    const TBynRehber* older = engine.GetRehber("vergiDaireleri");
    ASSERT_NE(older, nullptr);
    EXPECT_NE(older, newer);
    EXPECT_EQ(engine.GetRehberDisplayValue("vergiDaireleriYeni", "001103"), "FEKE MAL MÜDÜRLÜĞÜ");
    EXPECT_EQ(engine.GetRehberDisplayValue("vergiDaireleri", "001103"), "FEKE MAL MÜDÜRLÜGÜ");
    EXPECT_FALSE(engine.ValidateRehberValue("vergiDaireleriYeni", "001105"));
    EXPECT_TRUE(engine.ValidateRehberValue("vergiDaireleri", "001105"));
    EXPECT_EQ(engine.GetRehber("teknolojiBolgeleri21")->Name, "teknolojiBolgeleri");
    EXPECT_EQ(engine.GetRehberDisplayValue("teknolojiBolgeleri", "219"), "219");
    // Four names were asked for, two editions of two lists, and each was built once. Display and
    // validation calls reuse them.
    EXPECT_EQ(engine.built, 4);
    EXPECT_EQ(engine.GetRehber("VergiDaireleriYeni"), nullptr);
}

TEST_F(DeclarationEngine, APickListShowsItsTableInTheOrderOfItsCodesAndGivesTheChosenOne)
{
    TFamilyEngine engine(kFirst);
    QString caption;
    QStringList shown;
    // Set up before the call that opens the dialog, which returns after the dialog has closed. The
    // cursor starts on code 1, as Başka matches no row, so one Down reaches 2.
    InNextDialog([&](TBasisKovForm& box) {
        caption = box.GetCaption();
        const TableView& grid = *box.Find<TableView>("Grd");
        for (int record = 0; record < grid.RecordCount(); ++record)
            shown << grid.ValueAt("col_0", record).AsString() + " " + grid.ValueAt("col_1", record).AsString();
        PressKeys(box, "Down");
        ClickComponent(*box.FindComponent("btnTamam"));
    });
    EXPECT_EQ(engine.GetValueFromRehber("KazancTespitSekli", "Başka"), "2");
    EXPECT_EQ(caption, "Kazanç");
    EXPECT_EQ(shown, QStringList({"1 İşletme Hesabı", "2 Bilanço Esasi", "10 Serbest Meslek"}));

    // Cancelled, nothing is chosen.
    InNextDialog([](TBasisKovForm& box) { box.Close(); });
    EXPECT_EQ(engine.GetValueFromRehber("KazancTespitSekli", {}), "");
}

TEST(DeclarationEngineLookups, ProjectCodesAreBuiltFromTheirLinesOnce)
{
    TBeyannameBaseEngine engine("000000000000001");
    engine.RehbereEkle("baska", {"a=1"});
    EXPECT_EQ(engine.GetRehber("baska"), nullptr);
    engine.RehbereEkle("projeKoduRehberi", {"A=P1", "B=P2", "C=P1", "eksik"});
    const TBynRehber* table = engine.GetRehber("projeKoduRehberi");
    ASSERT_NE(table, nullptr);
    // Four lines give three rows, because the second P1 adds none.
    EXPECT_EQ(table->Rows.Count(), 3);
    EXPECT_EQ(engine.GetRehberDisplayValue("projeKoduRehberi", "P2"), "P2");
    EXPECT_TRUE(engine.ValidateRehberValue("projeKoduRehberi", ""));
}

TEST(DeclarationTexts, BuyerIdentityOfAnImportedRow)
{
    // The first number needs 11 digits and the second 10, counted after dots, dashes and blanks
    // are removed. Neither given is 3492, both 3493, and a wrong length 3494 or 3495.
    const struct {
        const char* tc;
        const char* vkn;
        int message; // 0: sound
    } cases[] = {
        {"", "", 3492},          {"12345678901", "1234567890", 3493}, {"1234567890", "", 3494},
        {"", "123456789", 3495}, {"123.456.789-01", "", 0},           {"", "12 345 678 90", 0},
    };
    for (const auto& each : cases) {
        const QString fault = ValidateTcVknExcel(each.tc, each.vkn);
        EXPECT_EQ(fault, each.message ? Message(each.message).Text() : QString()) << each.tc << "/" << each.vkn;
    }
    EXPECT_EQ(SadeceRakamlar("a1-2 3"), "123");
    EXPECT_EQ(MutlakTutarMetni("  "), "  ");
    // The sign goes, the decimal mark becomes a comma and the half in 1234.565 is rounded up;
    // rounding to even would give 1234,56.
    EXPECT_EQ(MutlakTutarMetni("-1234.565"), "1234,57");
}

} // namespace
} // namespace tavelmor
