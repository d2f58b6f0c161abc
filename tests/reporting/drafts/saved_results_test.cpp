#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/parameter_cache.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "platform/data/data_set_error.h"
#include "platform/messages.h"
#include "reporting/drafts/saved_results.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

namespace tavelmor {
namespace {

class SavedResults : public CompanyTest {
protected:
    void Keep(int limit)
    {
        Sql(QString("UPDATE TBLPARAM SET RAPORSONUCLARI = 'E', RAPORSAYISI = %1, RAPORKAYITYOLU = '%2'")
                .arg(limit)
                .arg(folder.path()));
        OpenCachedQuery(PRM_GENEL, true);
        Session().SetModulNo(12);
        Session().SetProgramNo(100);
    }

    /// A rule of the database that refuses every deletion of a kept result in its own words, as the row is deleted or,
    /// where `atCommit`, only as the deletion is committed; `DROP TRIGGER silme_reddi ON TBLRAPORSONUC` lifts it.
    void RefuseDeletions(bool atCommit = false)
    {
        Sql(QString(R"(CREATE FUNCTION silme_reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN
                         RAISE EXCEPTION 'Rapor sonuçları silinemez'; END $$;
                       CREATE %1 TRIGGER silme_reddi %2 DELETE ON TBLRAPORSONUC %3
                         FOR EACH ROW EXECUTE FUNCTION silme_reddi())")
                .arg(atCommit ? "CONSTRAINT" : "", atCommit ? "AFTER" : "BEFORE",
                     atCommit ? "DEFERRABLE INITIALLY DEFERRED" : ""));
    }

    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    TRaporBook book;
};

TEST_F(SavedResults, BeyondTheLimitTheOldestResultGoes)
{
    Keep(3);
    book.Sheet().SetTextRC(1, 1, "Kasa");
    TRaporSonucEng engine(&book, 7);
    for (const char* description : {"Bir", "Şirket'in ikinci", "Üç", "Dört"})
        ASSERT_TRUE(engine.SaveRapor(description));
    ASSERT_EQ(engine.List.size(), 3u);
    EXPECT_FALSE(engine.OldestStayed);
    EXPECT_EQ(engine.List.front().RAPOR_ACIKLAMA, "Şirket'in ikinci");
    EXPECT_EQ(Files().size(), 3);
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA, PARENT_TASLAK_ID, RAPOR_TIPI FROM RAPORSONUC ORDER BY INCKEYNO"),
              "Şirket'in ikinci|7|1; Üç|7|1; Dört|7|1");

    // What was kept opens again, and another draft's results are not listed.
    TRaporBook again;
    LoadFromFile(again, engine.FileOf(engine.List.back().RAPOR_GUID));
    EXPECT_EQ(again.Sheet().TextRC(1, 1), "Kasa");
    EXPECT_EQ(TRaporSonucEng(nullptr, 7).List.size(), 3u);
    EXPECT_TRUE(TRaporSonucEng(nullptr, 8).List.empty());

    TRaporSonucEng listed(nullptr, 7);
    EXPECT_TRUE(listed.RemoveRapor(listed.List.front().RAPOR_GUID));
    EXPECT_EQ(listed.List.size(), 2u);
    EXPECT_EQ(Files().size(), 2);
    // A file that is gone already is no reason to keep the row.
    QFile::remove(listed.FileOf(listed.List.front().RAPOR_GUID));
    EXPECT_TRUE(listed.RemoveRapor(listed.List.front()));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "1");
}

TEST_F(SavedResults, WithoutALimitNothingIsRemovedAndTheReportModuleListsAllItsPrograms)
{
    Keep(0);
    TRaporSonucEng engine(&book, 1);
    for (int run = 0; run < 4; ++run)
        ASSERT_TRUE(engine.SaveRapor("Sonuç"));
    EXPECT_EQ(Files().size(), 4);
    Sql("UPDATE TBLRAPORSONUC SET MODUL_NO = 14; UPDATE TBLRAPORSONUC SET PROGRAM_NO = 108 WHERE INCKEYNO % 2 = 0");
    Session().SetModulNo(14);
    EXPECT_EQ(TRaporSonucEng(nullptr, 1).List.size(), 4u);
    // The web-style desktop lists the spreadsheet's results alone.
    Sql("UPDATE TBLRAPORSONUC SET RAPOR_TIPI = 0 WHERE PROGRAM_NO = 108");
    Session().GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    EXPECT_EQ(TRaporSonucEng(nullptr, 1).List.size(), 2u);
    Session().SetModulNo(12);
    EXPECT_TRUE(TRaporSonucEng(nullptr, 1).List.empty());
}

TEST_F(SavedResults, AResultThatCannotBeWrittenLeavesNoRow)
{
    Sql("UPDATE TBLPARAM SET RAPORSONUCLARI = 'E', RAPORKAYITYOLU = '/yok/olan/klasor'");
    OpenCachedQuery(PRM_GENEL, true);
    EXPECT_FALSE(TRaporSonucEng(&book, 1).SaveRapor("Sonuç"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "0");
}

TEST_F(SavedResults, AResultWhoseFileCannotTakeItsNameLeavesNoRowEvenWhereRowsCannotBeDeleted)
{
    Keep(0);
    // The server takes its time over the row, meanwhile something takes the file's name, and no row may be deleted.
    Sql(R"(CREATE FUNCTION yavas_kayit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN
             PERFORM pg_sleep(0.5); RETURN NEW; END $$;
           CREATE TRIGGER yavas_kayit BEFORE INSERT ON TBLRAPORSONUC FOR EACH ROW EXECUTE FUNCTION yavas_kayit())");
    RefuseDeletions();
    std::atomic<bool> taken = false;
    std::thread taker([&] {
        const QDir dir(folder.path());
        for (QDeadlineTimer timer(10'000); !timer.hasExpired() && !taken; QThread::msleep(2)) {
            for (const QString& name : dir.entryList({"*.vts.part"}, QDir::Files | QDir::Hidden))
                taken = dir.mkdir(name.chopped(5));
        }
    });
    bool kept = true;
    EXPECT_NO_THROW(kept = TRaporSonucEng(&book, 1).SaveRapor("Sonuç"));
    taker.join();
    ASSERT_TRUE(taken);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "0");
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
}

TEST_F(SavedResults, AResultWhoseRowCannotBeDeletedKeepsItsFile)
{
    Keep(1);
    TRaporSonucEng engine(&book, 1);
    ASSERT_TRUE(engine.SaveRapor("Bir"));
    RefuseDeletions();
    // Neither the oldest result beyond the limit nor one that the user deletes loses its file while its row stands;
    // the new result is kept, and why the oldest stayed is the caller's to tell.
    ASSERT_TRUE(engine.SaveRapor("İki"));
    ASSERT_TRUE(engine.OldestStayed);
    EXPECT_THROW(std::rethrow_exception(engine.OldestStayed), EDatabaseError);
    TRaporSonucEng listed(nullptr, 1);
    ASSERT_EQ(listed.List.size(), 2u);
    EXPECT_THROW(listed.RemoveRapor(listed.List.back()), EDatabaseError);
    EXPECT_EQ(listed.List.size(), 2u);
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC ORDER BY INCKEYNO"), "Bir; İki");
    for (const TRaporSonuc& kept : listed.List)
        EXPECT_TRUE(QFile::exists(listed.FileOf(kept.RAPOR_GUID))) << kept.RAPOR_ACIKLAMA.toStdString();

    // An oldest whose file cannot step aside stays too, and why is told in the program's words.
    Sql("DROP TRIGGER silme_reddi ON TBLRAPORSONUC");
    const QString oldest = listed.FileOf(listed.List.front().RAPOR_GUID);
    ASSERT_TRUE(QDir().mkdir(oldest + ".silinen"));
    TRaporSonucEng third(&book, 1);
    ASSERT_TRUE(third.SaveRapor("Üç"));
    ASSERT_TRUE(third.OldestStayed);
    try {
        std::rethrow_exception(third.OldestStayed);
    } catch (const Exception& why) {
        EXPECT_TRUE(Message(14621).OccursIn(why.Message)) << why.Message.toStdString();
    }
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC ORDER BY INCKEYNO"), "Bir; İki; Üç");
    EXPECT_TRUE(QFile::exists(oldest));
}

// A rule that keeps the row without a word, as a trigger that skips the deletion or row security that hides the row
// from it, refuses the deletion as one that says why: the row keeps its file and stays listed.
TEST_F(SavedResults, AResultWhoseRowARuleKeepsWithoutAWordKeepsItsFile)
{
    Keep(0);
    TRaporSonucEng engine(&book, 1);
    ASSERT_TRUE(engine.SaveRapor("Bir"));
    Sql(R"(CREATE FUNCTION silme_atla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$;
           CREATE TRIGGER silme_atla BEFORE DELETE ON TBLRAPORSONUC FOR EACH ROW EXECUTE FUNCTION silme_atla())");
    TRaporSonucEng listed(nullptr, 1);
    ASSERT_EQ(listed.List.size(), 1u);
    EXPECT_THROW(listed.RemoveRapor(listed.List.front().RAPOR_GUID), EANSDBError);
    EXPECT_EQ(listed.List.size(), 1u);
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC"), "Bir");
    EXPECT_TRUE(QFile::exists(listed.FileOf(listed.List.front().RAPOR_GUID)));
    // A row that another station deleted meanwhile is no refusal: its file and its entry go.
    Sql("DROP TRIGGER silme_atla ON TBLRAPORSONUC; DELETE FROM TBLRAPORSONUC");
    EXPECT_TRUE(listed.RemoveRapor(listed.List.front().RAPOR_GUID));
    EXPECT_TRUE(listed.List.empty());
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
}

// A rule that refuses the deletion only as it is committed (a deferred trigger), or a connection lost as it commits,
// leaves the row standing: its file stays with it, under its own name.
TEST_F(SavedResults, AResultWhoseDeletionFailsAsItIsCommittedKeepsItsFile)
{
    Keep(0);
    TRaporSonucEng engine(&book, 1);
    ASSERT_TRUE(engine.SaveRapor("Bir"));
    RefuseDeletions(true);
    TRaporSonucEng listed(nullptr, 1);
    ASSERT_EQ(listed.List.size(), 1u);
    EXPECT_THROW(listed.RemoveRapor(listed.List.front()), EANSDBError);
    EXPECT_EQ(listed.List.size(), 1u);
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC"), "Bir");
    const QString file = listed.List.front().RAPOR_GUID + ".vts";
    EXPECT_EQ(Files(), QStringList{file}) << Files().join(' ').toStdString();

    // A deletion that the program's end stopped before its commit left the file set aside: the next listing makes
    // the result whole again.
    Sql("DROP TRIGGER silme_reddi ON TBLRAPORSONUC");
    ASSERT_TRUE(QFile::rename(folder.filePath(file), folder.filePath(file + ".silinen")));
    TRaporSonucEng again(nullptr, 1);
    ASSERT_EQ(again.List.size(), 1u);
    EXPECT_EQ(Files(), QStringList{file}) << Files().join(' ').toStdString();

    // A file that cannot step aside keeps its row; once it can, both go.
    ASSERT_TRUE(QDir(folder.path()).mkdir(file + ".silinen"));
    EXPECT_FALSE(again.RemoveRapor(again.List.front()));
    EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC"), "Bir");
    EXPECT_EQ(Files(), QStringList{file}) << Files().join(' ').toStdString();
    ASSERT_TRUE(QDir(folder.path()).rmdir(file + ".silinen"));
    EXPECT_TRUE(again.RemoveRapor(again.List.front()));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "0");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Another station lists the results while this one's deletion waits to be committed: it still sees the row, finds
// the file aside and puts it back. The file then goes with the row where the deletion is committed, and stays once,
// under its own name, where it is refused.
TEST_F(SavedResults, AFilePutBackByAnotherStationsListingFollowsTheDeletion)
{
    Keep(0);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "committed");
        Sql("DELETE FROM TBLRAPORSONUC");
        ASSERT_TRUE(QDir(folder.path()).removeRecursively() && QDir().mkpath(folder.path()));
        TRaporSonucEng engine(&book, 1);
        ASSERT_TRUE(engine.SaveRapor("Şubat'ın ğüşıöç sonucu"));
        const QString file = engine.List.front().RAPOR_GUID + ".vts";
        // The commit waits for a lock that this station holds, and then keeps or refuses the deletion.
        Sql(QString(R"(CREATE OR REPLACE FUNCTION silme_sonunda_bekle() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN
                         PERFORM pg_advisory_xact_lock(104); %1 RETURN NULL; END $$;
                       DROP TRIGGER IF EXISTS silme_sonunda_bekle ON TBLRAPORSONUC;
                       CREATE CONSTRAINT TRIGGER silme_sonunda_bekle AFTER DELETE ON TBLRAPORSONUC
                         DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION silme_sonunda_bekle())")
                .arg(refused ? "RAISE EXCEPTION 'Rapor sonuçları silinemez';" : ""));
        Transaction holding;
        SelectValue("SELECT pg_advisory_xact_lock(104)");
        OtherStation deleting(database, [] {
            TRaporSonucEng there(nullptr, 1);
            there.RemoveRapor(there.List.front());
        });
        EXPECT_TRUE(deleting.Waited());
        EXPECT_EQ(Files(), QStringList{file + ".silinen"});
        EXPECT_EQ(TRaporSonucEng(nullptr, 1).List.size(), 1u);
        EXPECT_EQ(Files(), QStringList{file});
        holding.Rollback();
        const QString outcome = deleting.Finish();
        if (refused) {
            EXPECT_TRUE(outcome.contains("Rapor sonuçları silinemez")) << outcome.toStdString();
            EXPECT_EQ(Sql("SELECT RAPOR_ACIKLAMA FROM RAPORSONUC"), "Şubat'ın ğüşıöç sonucu");
            EXPECT_EQ(Files(), QStringList{file}) << Files().join(' ').toStdString();
        } else {
            EXPECT_EQ(outcome, "");
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "0");
            EXPECT_TRUE(QDir(folder.path()).isEmpty()) << Files().join(' ').toStdString();
        }
    }
}

TEST_F(SavedResults, ThePrintLogKeepsWhatItIsGivenAsItIs)
{
    Session().SetModulNo(12);
    Session().SetProgramNo(4);
    WriteBasimLog("<NO>1</NO>", "Ofis'in yazıcısı", "", 2, 5, 3, 1);
    EXPECT_EQ(Sql("SELECT SUBE_KODU, MODULNO, PROGRAMNO, YAZICIADI, ANAHTAR, DIZAYNTIPI, DIZAYNNO, SAYFA_SAYISI, "
                  "NUSHA_SAYISI, KAYITYAPANKUL FROM DZNBASIMLOG"),
              QString("0|12|4|Ofis'in yazıcısı|<NO>1</NO>|2|5|3|1|%1").arg(Session().GetKullaniciAdi()));
    EXPECT_EQ(BasimLogEtiketi(3, "\t stok-ğ1 \n"), "<STOK>STOK-Ğ1</STOK>");
    EXPECT_EQ(BasimLogEtiketi(13, "x"), "<EFATURA>X</EFATURA>");
    EXPECT_THROW(BasimLogEtiketi(14, "x"), Exception);
}

} // namespace
} // namespace tavelmor
