/*
 * Runs report drafts against the test company's database and checks the rows they leave there.
 * Most tests build a draft with NewDraft, change its fields, call SaveToDB and compare what Sql
 * reads back: one text with "|" between columns and "; " between rows. The keys Inckeyno and
 * RapForDataSirano tie an object to its rows; they are 0 until a save succeeds, and a fresh object
 * given them reads the stored content. The last tests cover the criteria blob, cloning, and who
 * owns a draft under different sessions.
 */
#include "core/db/sql.h"
#include "core/session/commercial_session.h"
#include "core/session/payroll_session.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/drafts/report_form_data.h"
#include "support/company_fixture.h"

namespace tavelmor {
namespace {

using Drafts = CompanyTest;
using enum TRaporTaslakYetkilendirmeTipi;

// The draft is only in memory and the caller owns it. The report name becomes the number
// "3.0_LISTE", so two drafts made with the same name belong to the same report, which decides
// whose default mark a new default takes.
std::unique_ptr<TRaporTaslakBilgi> NewDraft(const QString& report, const QString& description)
{
    auto draft = std::make_unique<TRaporTaslakBilgi>();
    draft->RapForDataRapno = "3.0_" + report;
    draft->RapForDataAciklama = description;
    draft->ModulNo = 12;
    draft->ProgramNo = 100;
    return draft;
}

TEST_F(Drafts, ASavedDraftKeepsItsCriteriaUsersAndDefaultMark)
{
    auto draft = NewDraft("LISTE", "Şirket'in taslağı");
    draft->SetRapForDataOnSorgu("{\"criteria\":1}");
    draft->YetkilendirmeTipi = tytKullaniciBazinda;
    // Each entry is a user and a branch joined by a semicolon: "7;0" is stored as YETKILI 7 with
    // S_YEDEK1 0.
    draft->YetkiliKullanicilar = {"7;0", "8;3"};
    draft->VarsayilanTaslak = true;
    ASSERT_TRUE(draft->SaveToDB());
    ASSERT_GT(draft->Inckeyno, 0);
    ASSERT_GT(draft->RapForDataSirano, 0);

    const QString rfd = RapForDataTable();
    // ONSORGU holds bytes, so convert_from is needed to compare it as text. The apostrophe in the
    // description checks that quoting survives the save.
    EXPECT_EQ(
        Sql(QString("SELECT ACIKLAMA, RAPNO, YTL2, YTL4 IS NULL, convert_from(ONSORGU, 'UTF8') FROM %1").arg(rfd)),
        "Şirket'in taslağı|3.0_LISTE|E|t|{\"criteria\":1}");
    // The entry of another branch is not kept, unless the draft is shared by the branches.
    EXPECT_EQ(Sql("SELECT YETKILI, S_YEDEK1 FROM RAPORTASLAKYETKILILER"), "7|0");
    // A window can show it among its visuals.
    EXPECT_EQ(Sql("SELECT GORSELID, KOD, GORSELADI FROM DWGORSELREH WHERE DATATIPI = 1"),
              QString("%1|%2|Şirket'in taslağı").arg(draft->Inckeyno).arg(draft->RapForDataSirano));
    // The default mark is a row of its own for the session's user, not a column of the draft.
    EXPECT_EQ(Sql("SELECT KULNO, VARSAYILAN FROM RAPORTASLAKVARSAYILAN"),
              QString("%1|E").arg(Session().GetKullaniciNo()));

    // The object has its keys now, so this save updates its rows: one row remains, under the same
    // key. Sharing the draft stores branch -1 and keeps the entry "8;3" that the first save left
    // out, and clearing VarsayilanTaslak removes the mark's row.
    draft->SubelerOrtak = true;
    draft->VarsayilanTaslak = false;
    draft->RapForDataAciklama = "Yeni";
    const int key = draft->Inckeyno;
    ASSERT_TRUE(draft->SaveToDB());
    EXPECT_EQ(draft->Inckeyno, key);
    EXPECT_EQ(Sql(QString("SELECT COUNT(*), MAX(ACIKLAMA) FROM %1").arg(rfd)), "1|Yeni");
    EXPECT_EQ(Sql("SELECT YETKILI, S_YEDEK1 FROM RAPORTASLAKYETKILILER ORDER BY 1"), "7|0; 8|3");
    EXPECT_EQ(Sql("SELECT SUBE_KODU FROM RAPORTASLAK"), "-1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORTASLAKVARSAYILAN"), "0");

    // Read back on a fresh object, lazily.
    TRaporTaslakBilgi again;
    // The two keys are all the new object gets, so the criteria can come only from the database.
    // The link data was never set and reads as absent.
    again.Inckeyno = draft->Inckeyno;
    again.RapForDataSirano = draft->RapForDataSirano;
    EXPECT_EQ(again.RapForDataOnSorgu(), "{\"criteria\":1}");
    EXPECT_FALSE(again.RaporLinkData());

    // Deleting the draft must take its user entries along.
    EXPECT_TRUE(draft->DeleteFromDB());
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM RAPORTASLAK), (SELECT COUNT(*) FROM RAPORTASLAKYETKILILER)"), "0|0");
}

TEST_F(Drafts, ADraftThatFailsToSaveLeavesNothingAndKeepsItsKeys)
{
    auto draft = NewDraft("LISTE", "Taslak");
    draft->YetkilendirmeTipi = tytGrupBazinda;
    // The bad value is in a user entry, not in the draft's own fields, so this shows that the save
    // is all or nothing: SaveToDB answers false instead of throwing, no row stays in either table,
    // and both keys remain 0, as on a draft never saved.
    draft->YetkiliKullanicilar = {QString(40, '9') + ";0"}; // too long for its column
    EXPECT_FALSE(draft->SaveToDB());
    EXPECT_EQ(draft->Inckeyno, 0);
    EXPECT_EQ(draft->RapForDataSirano, 0);
    EXPECT_EQ(
        Sql(QString("SELECT (SELECT COUNT(*) FROM RAPORTASLAK), (SELECT COUNT(*) FROM %1)").arg(RapForDataTable())),
        "0|0");
}

TEST_F(Drafts, ANewDefaultTakesTheMarkOfTheSameReportOnlyFromTheSameUser)
{
    auto first = NewDraft("LISTE", "Bir");
    first->VarsayilanTaslak = true;
    auto other = NewDraft("BASKA", "Başka rapor");
    other->VarsayilanTaslak = true;
    ASSERT_TRUE(first->SaveToDB());
    ASSERT_TRUE(other->SaveToDB());
    // Another user's mark on the first draft stays.
    Sql(QString("INSERT INTO TBLRAPORTASLAKVARSAYILAN (RAPORTASLAKBILGI_ID, KULNO) VALUES (%1, 99)")
            .arg(first->Inckeyno));

    auto second = NewDraft("LISTE", "İki");
    second->VarsayilanTaslak = true;
    ASSERT_TRUE(second->SaveToDB());
    // The boolean column tells user 99's marks (t) from the session user's (f). Saving "İki" moved
    // only the session user's mark away from "Bir"; user 99 keeps his there, and "Başka rapor"
    // keeps its mark because it belongs to another report.
    EXPECT_EQ(Sql("SELECT RFD.ACIKLAMA, V.KULNO = 99 FROM RAPORTASLAKVARSAYILAN V "
                  "JOIN RAPORTASLAK RT ON RT.INCKEYNO = V.RAPORTASLAKBILGI_ID "
                  "JOIN kovrel.RAPFORDATA RFD ON RFD.SIRANO = RT.RAPFORDATA_SIRANO ORDER BY 1, 2"),
              "Başka rapor|f; Bir|t; İki|f");
}

TEST_F(Drafts, AModuleGetsItsDraftsUnderNumbersFrom7000)
{
    // This row's program number, 12, lies below the range. The first number given out must still
    // be 7000, not 13.
    Sql("INSERT INTO TBLRAPORTASLAK (KULNO, RAPFORDATA_SIRANO, RAPORUNA_EKLENEN_PROGNO) VALUES (99, 0, 12)");
    auto added = NewDraft("LISTE", "Eklenen");
    added->ModulRaporunaEkle = true;
    added->ModulRaporunaEklenecekModulNo = 12;
    ASSERT_TRUE(added->SaveToDB());
    EXPECT_EQ(added->ModulRaporunaEklenecekProgNo, 7000);
    // A draft that has a number keeps it when saved again; it does not move on to 7001.
    ASSERT_TRUE(added->SaveToDB());
    EXPECT_EQ(added->ModulRaporunaEklenecekProgNo, 7000);

    auto next = NewDraft("LISTE", "Sonraki");
    next->ModulRaporunaEkle = true;
    ASSERT_TRUE(next->SaveToDB());
    auto plain = NewDraft("LISTE", "Eklenmeyen");
    // A number set without ModulRaporunaEkle is not stored: the row gets -1 instead of 7005.
    plain->ModulRaporunaEklenecekProgNo = 7005;
    ASSERT_TRUE(plain->SaveToDB());
    EXPECT_EQ(Sql("SELECT RAPORUNA_EKLENEN_PROGNO FROM RAPORTASLAK WHERE KULNO <> 99 ORDER BY INCKEYNO"),
              "7000; 7001; -1");
}

TEST_F(Drafts, BlobsAndTheObjectNameAreWrittenWhenTheDraftHasAKey)
{
    auto draft = NewDraft("LISTE", "Taslak");
    // Without a key there is no row to write to, so these values wait in the object until
    // SaveToDB. The empty link data is then stored as NULL.
    draft->SetDbObjectName("V_ILK");
    draft->SetRaporLinkData(QByteArray());
    draft->SetUserDefinedReportFields("[{\"Caption\":\"Kolon\"}]");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORTASLAK"), "0");
    ASSERT_TRUE(draft->SaveToDB());
    EXPECT_EQ(Sql("SELECT DBOBJECT_NAME, RAPORLINKDATA IS NULL, convert_from(CUSTOMCOLUMN, 'UTF8') FROM RAPORTASLAK"),
              "V_ILK|t|[{\"Caption\":\"Kolon\"}]");

    // From here on the draft has a key, and each call reaches the row at once, with no SaveToDB.
    draft->SetDbObjectName("V_IKINCI");
    draft->DeleteUserDefinedReportFields();
    EXPECT_EQ(Sql("SELECT DBOBJECT_NAME, CUSTOMCOLUMN IS NULL FROM RAPORTASLAK"), "V_IKINCI|t");
    draft->SaveUserDefinedReportFields("[]");
    TRaporTaslakBilgi again;
    again.Inckeyno = draft->Inckeyno;
    EXPECT_EQ(again.UserDefinedReportFields(), "[]");

    // An empty blob in the row counts as no link data, just as NULL does.
    Sql("UPDATE TBLRAPORTASLAK SET RAPORLINKDATA = ''::bytea");
    EXPECT_FALSE(again.RaporLinkData());
}

TEST_F(Drafts, TheCriteriaRowsBlobIsWrittenWholeAndReadOnlyWhereItExists)
{
    const int serial =
        SelectValue("INSERT INTO " + RapForDataTable() + " (ACIKLAMA) VALUES ('x') RETURNING SIRANO").AsInteger();
    QByteArray data("gövde");
    // The write puts the prefix before the data, sets YTL4 to E and empties the caller's buffer,
    // so the text read back below can come only from the row.
    RapForDataBlob("ONSORGU", serial, data, true, "baş-", false);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(Sql(QString("SELECT convert_from(ONSORGU, 'UTF8'), YTL4 FROM %1").arg(RapForDataTable())), "baş-gövde|E");
    RapForDataBlob("ONSORGU", serial, data, false);
    EXPECT_EQ(QString::fromUtf8(data), "baş-gövde");
    QByteArray untouched("önce");
    // No row has this serial, and the buffer must then keep what it held.
    RapForDataBlob("ONSORGU", serial + 1, untouched, false);
    EXPECT_EQ(untouched, QByteArray("önce"));
    // The first argument must be a plain column name; one that carries more SQL is refused with an
    // exception.
    EXPECT_THROW(RapForDataBlob("ONSORGU = NULL, ACIKLAMA", serial, data, false), Exception);
    EXPECT_EQ(GetRaporSirketKodu(), Session().GetSirket().toUpper());
}

TEST_F(Drafts, ACloneCopiesTheContentButNotTheWebReportOrLayout)
{
    auto draft = NewDraft("LISTE", "Asıl");
    draft->SetRapForDataOnSorgu("kriter");
    draft->YetkiliKullanicilar = {"3;0"};
    draft->WebNavigatorRaportId = 5;
    draft->Layout = QByteArray("düzen");
    draft->DinamikTarih = std::make_unique<TRaporTaslakDinamikTarihList>();
    draft->DinamikTarih->Add().Description = "Tarih";
    // The list of dynamic dates is copied in depth: the same description under another pointer, so
    // changing one draft's dates leaves the other's alone.
    const auto copy = draft->Clone();
    EXPECT_EQ(copy->RapForDataAciklama, "Asıl");
    EXPECT_EQ(copy->RapForDataOnSorgu(), "kriter");
    EXPECT_EQ(copy->YetkiliKullanicilar, QStringList{"3;0"});
    EXPECT_EQ(copy->DinamikTarih->Items.at(0)->Description, "Tarih");
    EXPECT_NE(copy->DinamikTarih.get(), draft->DinamikTarih.get());
    EXPECT_EQ(copy->WebNavigatorRaportId, 0);
    EXPECT_FALSE(copy->Layout);
}

TEST_F(Drafts, ItsOwnerIsHisNumberAndInAnotherBranchOfTheCommercialLineHisNameToo)
{
    // The commercial line's branches number their users anew; the other lines' numbers name one person everywhere.
    const struct {
        // Chooses the session class and the draft's home branch: "0" on the commercial line, "A1"
        // otherwise. The session's own branch is `place`.
        bool commercial;
        QString place;
        QString sessionName;
        QString ownerName;
        // Expected answer while the numbers match, both being 5. In commercial branch "1" VELI is
        // not MEHMET, so the draft is not his, and a draft without an owner's name is nobody's
        // there.
        bool owner;
    } cases[] = {
        {true, "0", "VELI", "MEHMET", true},   {true, "1", "VELI", "MEHMET", false},
        {true, "1", "MEHMET", "MEHMET", true}, {true, "1", "MEHMET", "", false},
        {false, "A2", "MEHMET", "", true},     {false, "A2", "VELI", "MEHMET", true},
    };
    auto draft = NewDraft("LISTE", "Mehmet'in");
    draft->KullaniciNo = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.commercial).arg(c.place, c.sessionName).toStdString());
        draft->RapForDataSube = c.commercial ? "0" : "A1";
        draft->KullaniciAdi = c.ownerName;
        TG_VClass commercial;
        TPG_VClass payroll;
        commercial.SetSubeKodu(c.place.toInt());
        payroll.SetIsYeri(c.place);
        TBasisClass& session = c.commercial ? static_cast<TBasisClass&>(commercial) : payroll;
        session.SetUser({.number = 5, .name = c.sessionName});
        const SessionScope scope(session);
        EXPECT_EQ(draft->OwnedBySessionUser(), c.owner);
        // Another number is never the owner, even with the owner's name and in the draft's own
        // branch.
        session.SetUser({.number = 6, .name = c.ownerName});
        EXPECT_FALSE(draft->OwnedBySessionUser());
    }
}

} // namespace
} // namespace tavelmor
