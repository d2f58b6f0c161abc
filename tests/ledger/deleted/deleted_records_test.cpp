#include "core/db/sql.h"
#include "ledger/books/journal_book.h"
#include "ledger/deleted/deleted_records.h"
#include "ledger/deleted/voucher_restore.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/table/table_view.h"
#include "platform/widgets/menu.h"
#include "reporting/result/report_writer.h"
#include "support/dialog_script.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "ui/controls/wait_dialog.h"
#include "ui/forms/form_registry.h"
#include "ui/links/form_link.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QStringEncoder>

namespace tavelmor {
namespace {

class DeletedRecords : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E';
                     UPDATE TBLSILINENKAYITLAR_BELGETIPI SET GUN_LIMITI = 10, ESKI_KAYITLAR_SILINSIN = 'E')");
    }

    static void Log(const QString& number, int daysAgo, const QString& user = "ADMIN", int program = 4,
                    const Params& more = {})
    {
        InsertRow("SILINENKAYITLAR", Params{{"MODUL_NO", 12},
                                            {"PROGRAM_NO", program},
                                            {"KEY1", "3"},
                                            {"KEY2", number},
                                            {"KEY3", "2025"},
                                            {"KAYITYAPANKUL", user},
                                            {"KAYITTARIHI", Now().addDays(-daysAgo)}} +
                                         more);
    }

    /// A voucher deleted now, of the date text given.
    static void LogDated(const QString& number, const QString& date)
    {
        Log(number, 0, "ADMIN", 4, {{"INFOCOLUMN1", date}});
    }

    /// The list of deleted records, as the menu opens it.
    static TBasisKovForm* OpenList()
    {
        ProgramRegistration::Find("TfrmSilinenBelgelerTav")->Run({.module = 12, .program = 299}, false);
        return TBasisKovForm::Active();
    }

    /// Number and date of each voucher the list shows, in its order.
    static QString ShownDates(const TableView& grid)
    {
        QStringList rows;
        for (const int record : grid.ShownRecords())
            rows << grid.TextAt("KEY2", record) + " " + grid.TextAt("INFOCOLUMN1", record);
        return rows.join(", ");
    }

    static QString Listed(const TSilinenBelgelerEngine& engine)
    {
        QStringList numbers;
        for (const auto& record : engine.Program(0)->SilinenKayitList.Items)
            numbers << record->KEY[1] + "/" + record->SilenKullanici;
        return numbers.join(' ');
    }

    /// A voucher of two lines that is cancelled, and so kept.
    int CancelledVoucher(const QString& firstKey = {}, const QString& secondKey = {})
    {
        Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Kira"};
        voucher.Add("770-01-001", 250).ENTEGREFKEY = firstKey;
        voucher.Add("102-01-001", -250).ENTEGREFKEY = secondKey;
        const VoucherKey key = *WriteVoucher(voucher);
        DeleteVoucher(key, {});
        return Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt();
    }

    /// A voucher of 100 from cash to expenses on each day.
    static void WriteVouchersOn(std::initializer_list<QDate> days)
    {
        for (const QDate day : days) {
            Voucher voucher{.date = day};
            voucher.Add("770-01-001", 100);
            voucher.Add("102-01-001", -100);
            WriteVoucher(voucher);
        }
    }

    /// The month's official journal book; `again` says yes to printing a printed month again.
    void PrintBook(int month, bool again = false, int year = 2025)
    {
        if (again)
            messages.AnswerNext(Answer::Yes);
        ReportWriter report;
        PrintOfficially(month, report, year);
    }

    /// Month/voucher and entry number of each voucher.
    QString Entries()
    {
        return Sql("SELECT AY_KODU || '/' || RIGHT(MAS_FISNO, 1), RES_YEVM_NO FROM TAVMAS ORDER BY AY_KODU, MAS_FISNO");
    }

    /// Deletes the voucher, which is kept, and gives its image.
    QJsonObject DeletedImage(const VoucherKey& key)
    {
        DeleteVoucher(key, {});
        return DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt())->image;
    }
};

TEST_F(DeletedRecords, AreListedForTheirDaysAndPurgedAfterwards)
{
    Log("A", 5);
    Log("B", 20);
    Log("C", 5, "AYSE");
    Log("D", 5, "ADMIN", 5);
    {
        TSilinenBelgelerEngine engine(12);
        ASSERT_EQ(engine.ProgramCount(), 1);
        EXPECT_EQ(engine.Program(0)->ProgramAdi, "Yevmiye Fişi Girişi");
        engine.PrepareSilinenKayitlar();
        // Listed for ten days, whether purged or not; another program's are not listed at all.
        EXPECT_EQ(Listed(engine), "A/ADMIN C/AYSE");
        engine.DeleteOldSilinenKayitlar();
    }
    EXPECT_EQ(Sql("SELECT KEY2 FROM SILINENKAYITLAR ORDER BY 1"), "A; C; D");

    // Only those that the user deleted, listed and purged.
    Log("E", 20, "AYSE");
    Sql("UPDATE SILINENKAYITLARPARAM SET SADECE_SILEN_KUL_ISL_YAP = 'E'");
    TSilinenBelgelerEngine engine(12);
    engine.DeleteOldSilinenKayitlar();
    engine.PrepareSilinenKayitlar();
    EXPECT_EQ(Listed(engine), "A/ADMIN");
    EXPECT_EQ(Sql("SELECT KEY2 FROM SILINENKAYITLAR ORDER BY 1"), "A; C; D; E");

    // Kept for no day: none listed, all purged.
    Sql("UPDATE SILINENKAYITLARPARAM SET SADECE_SILEN_KUL_ISL_YAP = 'H'; UPDATE SILINENKAYITLAR_BELGETIPI SET "
        "GUN_LIMITI = 0");
    TSilinenBelgelerEngine none(12);
    none.DeleteOldSilinenKayitlar();
    none.PrepareSilinenKayitlar();
    EXPECT_EQ(Listed(none), "");
    EXPECT_EQ(Sql("SELECT KEY2 FROM SILINENKAYITLAR ORDER BY 1"), "D");

    // A program's settings are added, then changed.
    TSilinenBelgeDesteklenenBelge settings;
    settings.ModulNo = 12;
    settings.ProgramNo = 320;
    EXPECT_FALSE(settings.Edited());
    settings.SetAktif(true);
    settings.SetGunLimiti(30);
    EXPECT_TRUE(settings.Edited());
    settings.SaveToDB();
    settings.SetGunLimiti(45);
    settings.SaveToDB();
    EXPECT_EQ(Sql("SELECT AKTIF, GUN_LIMITI, ESKI_KAYITLAR_SILINSIN FROM SILINENKAYITLAR_BELGETIPI "
                  "WHERE PROGRAM_NO = 320"),
              "E|45|H");
}

TEST_F(DeletedRecords, AreFoundByTheirKeysAndChosenOneAtATime)
{
    TSilinenKayitList list;
    const QDateTime moment(QDate(2025, 3, 10), QTime(10, 0));
    for (const char* number : {"1", "2", "2"}) {
        TSilinenKayit& record = list.Add();
        record.KEY[1] = number;
        record.SilinmeTarihi = moment.addSecs(list.Items.size());
    }
    const auto find = [&](const QList<std::pair<QString, QString>>& keys, const QDateTime& at = {}) {
        const TSilinenKayit* found = list.GetSilinenKayit(keys, at);
        return found ? int(std::ranges::find_if(list.Items, [&](const auto& r) { return r.get() == found; }) -
                           list.Items.begin())
                     : -1;
    };
    EXPECT_EQ(find({{"key2", " 2\t"}}), 1);
    // A pasted key loses the control characters around it as well.
    EXPECT_EQ(find({{"KEY2", "\x02"
                             "2\x1B\r\n"}}),
              1);
    EXPECT_EQ(find({{"KEY2", "2"}}, moment.addMSecs(3500)), 2);
    EXPECT_EQ(find({{"KEY2", "2"}}, moment.addMSecs(4500)), -1);
    EXPECT_EQ(find({{"KEY2", "2"}}, QDateTime(QDate(1900, 1, 1), QTime())), 1);
    EXPECT_EQ(find({}), -1);

    list.Items[0]->SetSecim(true);
    list.Items[1]->SetSecim(true);
    EXPECT_FALSE(list.Items[0]->Secim());
    EXPECT_EQ(list.GetSelected(), list.Items[1].get());
    // Clearing any record's mark clears the list's choice.
    list.Items[2]->SetSecim(false);
    EXPECT_EQ(list.GetSelected(), nullptr);

    // A record that was never stored stays.
    list.Items[0]->DeleteSilinenKayit();
    EXPECT_EQ(list.Items.size(), 3u);
}

TEST_F(DeletedRecords, BringBackAVoucherWithItsLinesAndBalances)
{
    const int entry = CancelledVoucher();
    std::optional<DeletedVoucherImage> deleted = DeletedVoucherImage::Load(entry);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->key, (VoucherKey{{2025, 3}, "000000000000001"}));
    EXPECT_EQ(ProposeRestoredNumber(deleted->key), "000000000000001");

    // Its number taken meanwhile by a voucher of fifteen digits, which no 32-bit number holds.
    Voucher taken{.date = {2025, 3, 2}, .number = "900000000000001"};
    taken.Add("100-01-001", 1);
    taken.Add("600-01-001", -1);
    WriteVoucher(taken);
    Voucher first{.date = {2025, 3, 2}, .number = "000000000000001"};
    first.Add("100-01-001", 1);
    first.Add("600-01-001", -1);
    WriteVoucher(first);
    EXPECT_EQ(ProposeRestoredNumber(deleted->key), "900000000000002");
    EXPECT_TRUE(Refusal([&] { RestoreVoucher(deleted->image, deleted->key); }).contains("Bu numarada bir fiş var"));

    RestoreVoucher(deleted->image, {{2025, 3}, "000000000000007"});
    EXPECT_EQ(Sql("SELECT MASACIK1, FISTIP FROM TAVMAS WHERE MAS_FISNO = '000000000000007'"), "Kira|M");
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD, BA, trim_scale(TUTAR), TARIH FROM TAVFIS WHERE FISNO = '000000000000007' "
                  "ORDER BY SIRA"),
              "1|770-01-001|1|250|2025-03-10; 2|102-01-001|2|250|2025-03-10");
    EXPECT_EQ(Sql("SELECT trim_scale(BOAY_TUT3) FROM MUPLANSUBETOPLAM WHERE HESAP_KODU = '770-01-001'"), "250");

    // The tables and statements that an image names are not the restore's to run.
    QJsonObject image = deleted->image;
    const QString chartCount = Sql("SELECT COUNT(*) FROM TBLMUPLAN");
    for (const char* name : {"TableName", "OprTableName", "TavFis.TableName", "TavFis.OprTableName"})
        image[name] = "TBLMUPLAN";
    image["SQL.Text"] = "DELETE FROM TBLMUPLAN";
    image["TavFis.SQL.Text"] = "DELETE FROM TBLMUPLAN";
    RestoreVoucher(image, {{2025, 3}, "000000000000008"});
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLMUPLAN"), chartCount);
    EXPECT_EQ(Sql("SELECT MASACIK1, (SELECT COUNT(*) FROM TAVFIS WHERE FISNO = '000000000000008') FROM TAVMAS "
                  "WHERE MAS_FISNO = '000000000000008'"),
              "Kira|2");
}

/// The company amounts that a firm valuation took off the lines and keeps for its run made again come back with the
/// lines under a new number, where they stayed under the deleted one; one that a line now under the deleted number may
/// hold, of the same document, stays with that line.
TEST_F(DeletedRecords, BringTheirLinesKeptCompanyAmountsUnderTheirNewNumber)
{
    Sql("INSERT INTO MSEN (SC_NO) VALUES ('S1'), ('S3')");
    const int entry = CancelledVoucher("07MS1", "07MS3");
    Sql(R"(INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, SATIR_ENTEGREFKEY, FIRMADOVTUT)
           VALUES ('K', 2025, 3, '000000000000001', 1, '07MS1', 250), ('K', 2025, 3, '000000000000001', 2, '07MS3', 250))");
    Voucher taken{.date = {2025, 3, 2}, .number = "000000000000001"};
    taken.Add("100-01-001", 1);
    taken.Add("600-01-001", -1).ENTEGREFKEY = "07MS3";
    WriteVoucher(taken);
    RestoreVoucher(DeletedVoucherImage::Load(entry)->image, {{2025, 3}, "000000000000002"});
    EXPECT_EQ(Sql("SELECT SIRA, ENTEGREFKEY FROM TAVFIS WHERE FISNO = '000000000000002' ORDER BY 1"),
              "1|07MS1; 2|07MS3");
    EXPECT_EQ(Sql("SELECT FISNO, SIRA, trim_scale(FIRMADOVTUT) FROM TBLZOBTAVSIFIR ORDER BY 1, 2"),
              "000000000000001|2|250; 000000000000002|1|250");
}

TEST_F(DeletedRecords, ComeBackInStatementsThatDoNotGrowWithTheirLines)
{
    // Each line has its document row, and of every four lines one names nothing, one a note that exists, one a note
    // that is gone and one a cash row; the restore's statements are counted for a voucher of 4 lines and of 400.
    for (int note = 1; note < 400; note += 4)
        Sql(QString("INSERT INTO MSEN (SC_NO) VALUES ('S%1')").arg(note));
    InsertRow("KASA",
              {{"KSMAS_KOD", "01"}, {"TARIH", QDate(2025, 3, 10)}, {"IO", "G"}, {"SIRA", 1}, {"ENTEGREFKEY", "06K1"}});
    const auto restored = [&](int lines, const QString& number) {
        Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Bordro"};
        for (int line = 0; line < lines; ++line) {
            const QString keys[] = {"", QString("07MS%1").arg(line), QString("07MS%1").arg(line), "06K1"};
            TavFis_rec& added = voucher.Add(line ? "102-01-001" : "770-01-001", line ? -5 : 5 * (lines - 1));
            added.ENTEGREFKEY = keys[line % 4];
            // Every other line with a document date, which the others leave empty.
            if (line % 2)
                added.EVRAKTARIHI = QDate(2025, 3, 1);
        }
        const VoucherKey key = *WriteVoucher(voucher);
        Sql("INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, BELGE_TIPI, BELGE_NO) "
            "SELECT YIL_KODU, AY_KODU, FISNO, SIRA, 0, 'Dekont', 'D' || SIRA FROM TBLTAVFIS WHERE FISNO = '" +
            key.number +
            "' ON CONFLICT (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA) DO UPDATE SET BELGE_NO = excluded.BELGE_NO");
        DeleteVoucher(key, {});
        const QJsonObject image =
            DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt())->image;
        const qint64 before = StatementCount();
        RestoreVoucher(image, {{2025, 3}, number});
        return StatementCount() - before;
    };
    // The first restore also reads what the session learns once.
    restored(4, "000000000000100");
    const qint64 few = restored(4, "000000000000101");
    EXPECT_EQ(restored(400, "000000000000102"), few);
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(DISTINCT e.BELGE_NO) FROM TBLTAVFIS f JOIN TBLTAVFISEK e ON e.TAVYIL_KODU = "
                  "f.YIL_KODU AND e.TAVAY_KODU = f.AY_KODU AND e.TAVFISNO = f.FISNO AND e.TAVSIRA = f.SIRA "
                  "WHERE f.FISNO = '000000000000102'"),
              "400|400");
    // Each line keeps its key while its document exists, as a restore that looked up each line alone would leave it.
    EXPECT_EQ(
        Sql("SELECT SIRA % 4, COUNT(ENTEGREFKEY), MIN(ENTEGREFKEY) FROM TBLTAVFIS WHERE FISNO = '000000000000102' "
            "GROUP BY 1 ORDER BY 1"),
        "0|100|06K1; 1|0|; 2|100|07MS1; 3|0|");
}

TEST_F(DeletedRecords, ComeBackWithEveryValueOfTheirLines)
{
    Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Kira\tMart"};
    TavFis_rec& first = voucher.Add("770-01-001", *Decimal::Parse("1234.56"));
    first.ACIKLAMA = "Ödeme\\şubat\n\"ikinci\" satır\r";
    first.ACIKLAMA2 = "ığüşöç İĞÜŞÖÇ";
    first.MIKTAR = *Decimal::Parse("3.125");
    first.DOVIZTIP = 1;
    first.DOVIZTUT = *Decimal::Parse("41.15");
    first.EVRAKTARIHI = QDate(2025, 2, 28);
    first.REF_KOD = "R1";
    first.PROJE_KODU = "P\tX";
    TavFis_rec& second = voucher.Add("102-01-001", *Decimal::Parse("-1234.56"));
    second.HESAPISMI = "\\N";
    second.BelgeTipi = "Fatura";
    second.BelgeNumarasi = "F\\1";
    second.BelgeTarihi = QDate(2025, 3, 1);
    const VoucherKey key = *WriteVoucher(voucher);
    // The first line's numbers are set, a VAT typed as 0 among them; the second's are left without a value, as a VAT
    // that nobody typed, which the deductible VAT list takes from the lines.
    Sql("UPDATE TBLTAVFIS SET YEDEK3 = 1.5, YEDEK4 = -2, YEDEK6 = 6, YEDEK7 = 7, YEDEK10 = 10 WHERE SIRA = 1; "
        "UPDATE TBLTAVFISEK SET KDV = 0, KDVMATRAH = 100 WHERE TAVSIRA = 1");
    const auto stored = [&](const QString& number) {
        const QString changed = "'fisno', 'tavfisno', 'mas_fisno', 'kayittarihi', 'kayityapankul'";
        return Sql("SELECT to_jsonb(m) - ARRAY[" + changed + "] FROM TBLTAVMAS m WHERE m.MAS_FISNO = '" + number +
                   "'") +
               "\n" +
               Sql("SELECT to_jsonb(f) - ARRAY[" + changed + "], to_jsonb(e) - ARRAY[" + changed +
                   "] FROM TBLTAVFIS f LEFT JOIN TBLTAVFISEK e ON e.TAVYIL_KODU = f.YIL_KODU AND e.TAVAY_KODU = "
                   "f.AY_KODU AND e.TAVFISNO = f.FISNO AND e.TAVSIRA = f.SIRA WHERE f.FISNO = '" +
                   number + "' ORDER BY f.SIRA");
    };
    const QString written = stored(key.number);
    DeleteVoucher(key, {});
    RestoreVoucher(DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt())->image,
                   {{2025, 3}, "000000000000050"});
    EXPECT_EQ(stored("000000000000050"), written);
}

TEST_F(DeletedRecords, KeepALineTiedToItsDocumentOnlyWhileThatExists)
{
    Sql("INSERT INTO MSEN (SC_NO) VALUES ('S1')");
    // Line 1 names a note that exists, line 2 one that is gone.
    const int entry = CancelledVoucher("07MS1", "07MS2");
    const QJsonObject image = DeletedVoucherImage::Load(entry)->image;
    RestoreVoucher(image, {{2025, 3}, "000000000000001"});
    EXPECT_EQ(Sql("SELECT SIRA, ENTEGREFKEY FROM TAVFIS ORDER BY SIRA"), "1|07MS1; 2|");

    // Another voucher carries the first line's key: no line keeps one.
    RestoreVoucher(image, {{2025, 3}, "000000000000002"});
    EXPECT_EQ(Sql("SELECT COUNT(ENTEGREFKEY) FROM TAVFIS WHERE FISNO = '000000000000002'"), "0");

    // A key as long as its column, ending in a character outside the basic plane, comes back whole.
    const QString cashKey = "06" + QString(47, u'x') + "𝓐";
    InsertRow("KASA",
              {{"KSMAS_KOD", "01"}, {"TARIH", QDate(2025, 3, 10)}, {"IO", "G"}, {"SIRA", 1}, {"ENTEGREFKEY", cashKey}});
    RestoreVoucher(DeletedVoucherImage::Load(CancelledVoucher(cashKey))->image, {{2025, 3}, "000000000000004"});
    EXPECT_EQ(Sql("SELECT SIRA, right(ENTEGREFKEY, 2) FROM TAVFIS WHERE FISNO = '000000000000004' ORDER BY SIRA"),
              "1|x𝓐; 2|");

    // A line stored before keys were cut by characters holds its document's key cut to 50 units: half a character
    // at the end stored as a question mark, or one character fewer after one outside the basic plane. It comes back
    // with the key as it was stored, tied to its document still; a key that no document's former cut gives does not.
    const std::pair<QString, QString> formerCuts[] = {
        {"06" + QString(47, u'y') + "𝓑", "06" + QString(47, u'y') + "?"},
        {"06𝓑" + QString(47, u'z'), "06𝓑" + QString(46, u'z')},
        {"06𝓑" + QString(47, u'w'), "06𝓑" + QString(45, u'w') + "?"},
    };
    int row = 2;
    for (const auto& [document, stored] : formerCuts) {
        InsertRow("KASA", {{"KSMAS_KOD", "01"},
                           {"TARIH", QDate(2025, 3, 10)},
                           {"IO", "G"},
                           {"SIRA", row},
                           {"ENTEGREFKEY", document}});
        const QString number = QString("00000000000001%1").arg(row++);
        RestoreVoucher(DeletedVoucherImage::Load(CancelledVoucher(stored))->image, {{2025, 3}, number});
        EXPECT_EQ(Sql("SELECT COALESCE(ENTEGREFKEY, '-') FROM TAVFIS WHERE SIRA = 1 AND FISNO = '" + number + "'"),
                  document.endsWith(u'w') ? "-" : stored);
    }

    // A receipt's number is written with zeros before it in the key: the receipt that exists keeps its line's key.
    Sql("INSERT INTO DEKOTRA (SERI_NO, DEKONT_NO) VALUES ('A', 123)");
    RestoreVoucher(DeletedVoucherImage::Load(CancelledVoucher("11XXXXXXA 00000123", "11XXXXXXA 00000124"))->image,
                   {{2025, 3}, "000000000000021"});
    EXPECT_EQ(Sql("SELECT SIRA, ENTEGREFKEY FROM TAVFIS WHERE FISNO = '000000000000021' ORDER BY SIRA"),
              "1|11XXXXXXA 00000123; 2|");

    // Modules whose documents the company does not keep, and a key that names no module.
    EXPECT_FALSE(SourceDocumentExists("37047R1"));
    EXPECT_FALSE(SourceDocumentExists("011A00000000000123C1"));
    EXPECT_FALSE(SourceDocumentExists(""));
    EXPECT_TRUE(Refusal([] { SourceDocumentExists("XX12"); }).contains("XX12"));
    // A line of a module that the company does not keep, whose table its books lack, comes back without its key,
    // beside one that keeps its own.
    Sql("INSERT INTO MSEN (SC_NO) VALUES ('S4')");
    Sql("DROP VIEW BNKLOGTRA CASCADE");
    EXPECT_FALSE(SourceDocumentExists("37047R1"));
    RestoreVoucher(DeletedVoucherImage::Load(CancelledVoucher("07MS4", "37047R1"))->image,
                   {{2025, 3}, "000000000000022"});
    EXPECT_EQ(Sql("SELECT SIRA, ENTEGREFKEY FROM TAVFIS WHERE FISNO = '000000000000022' ORDER BY SIRA"), "1|07MS4; 2|");
    // Such a key on a later line refuses the restore, and nothing comes back.
    const QJsonObject unreadable = DeletedVoucherImage::Load(CancelledVoucher("07MS3", "XX9"))->image;
    EXPECT_TRUE(Refusal([&] { RestoreVoucher(unreadable, {{2025, 3}, "000000000000020"}); }).contains("XX9"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS WHERE MAS_FISNO = '000000000000020'"), "0");

    // A closed e-ledger period takes no restored voucher.
    CloseELedger({2025, 3});
    EXPECT_TRUE(Refusal([&] { RestoreVoucher(image, {{2025, 3}, "000000000000003"}); }).contains("Mart"));
}

/// Where branches keep their own books, a line of a branch comes back into a month that the branch produced of its own
/// no more than the branch's own writers would put it there; the head office's own lines do.
TEST_F(DeletedRecords, BringBackABranchsLineOnlyWhereTheBranchsELedgerIsOpen)
{
    Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (3, 1, 'Şube 3')");
    const auto cancelled = [&](int branch) {
        Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Kira"};
        voucher.Add("770-01-001", 250);
        TavFis_rec& line = voucher.Add("102-01-001", -250);
        line.SubeGirilecek = true;
        line.SubeKodu = branch;
        const VoucherKey key = *WriteVoucher(voucher);
        DeleteVoucher(key, {});
        return DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt())->image;
    };
    const QJsonObject branchs = cancelled(3);
    const QJsonObject headOffices = cancelled(0);
    CloseBranchELedger(3, {2025, 3});
    EXPECT_TRUE(Refusal([&] { RestoreVoucher(branchs, {{2025, 3}, "000000000000001"}); }).contains("Mart"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");
    RestoreVoucher(headOffices, {{2025, 3}, "000000000000001"});
    EXPECT_EQ(Sql("SELECT SUBE_KODU, HES_KOD FROM TBLTAVFIS ORDER BY SIRA"), "0|770-01-001; 0|102-01-001");

    // An image stored without branches comes back under the session's, and only the session's e-ledger binds it.
    QJsonObject unbranched = branchs;
    unbranched.remove("SUBE_KODU");
    QJsonArray lines;
    for (const QJsonValue& line : unbranched["Kalem"].toArray()) {
        QJsonObject copy = line.toObject();
        copy.remove("SUBE_KODU");
        lines << copy;
    }
    unbranched["Kalem"] = lines;
    Session().SetSubeKodu(2);
    RestoreVoucher(unbranched, {{2025, 3}, "000000000000002"});
    Session().SetSubeKodu(0);
    EXPECT_EQ(Sql("SELECT M.SUBE_KODU, F.SUBE_KODU, F.HES_KOD FROM TBLTAVFIS F JOIN TBLTAVMAS M "
                  "ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO "
                  "WHERE F.FISNO = '000000000000002' ORDER BY F.SIRA"),
              "2|2|770-01-001; 2|2|102-01-001");
}

/// A restore that waits for its month's numbers while the month's e-ledger is produced is refused once it holds them.
TEST_F(DeletedRecords, TakeNoVoucherIntoAMonthProducedWhileTheRestoreWaited)
{
    const QJsonObject image = DeletedVoucherImage::Load(CancelledVoucher())->image;
    const QString refusal = ProduceWhileWaiting({2025, 3}, [&] {
        RestoreVoucher(image, {{2025, 3}, "000000000000001"});
    });
    EXPECT_TRUE(refusal.contains("Mart")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");
}

/// A voucher printed in the official journal book comes back with its entry numbers while no other voucher holds them.
/// Once the book has been printed again without it, and its entry has gone to another voucher, it comes back without
/// one, as a new voucher of a printed month does, and the book numbers it when it is printed again, instead of two
/// entries of one number.
TEST_F(DeletedRecords, BringBackAPrintedVoucherWithItsEntryOnlyWhereNoOtherVoucherHoldsIt)
{
    for (const int day : {5, 10, 15}) {
        Voucher voucher{.date = {2025, 3, day}};
        voucher.Add("770-01-001", 100 * day);
        voucher.Add("102-01-001", -100 * day);
        WriteVoucher(voucher);
    }
    const VoucherKey second{{2025, 3}, "000000000000002"};
    const auto print = [this](bool again) {
        if (again)
            messages.AnswerNext(Answer::Yes);
        ReportWriter report;
        PrintMarchOfficially(report);
    };
    const auto deleteSecond = [&] {
        Sql("UPDATE TBLTAVMAS SET IAS_RES_YEVM_NO = RES_YEVM_NO");
        DeleteVoucher(second, {});
        return DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt())->image;
    };
    const auto entries = [this] {
        return Sql("SELECT RIGHT(MAS_FISNO, 1), RES_YEVM_NO, IAS_RES_YEVM_NO FROM TAVMAS ORDER BY 1");
    };
    print(false);
    ASSERT_EQ(entries(), "1|1|0; 2|2|0; 3|3|0");

    RestoreVoucher(deleteSecond(), second);
    EXPECT_EQ(entries(), "1|1|1; 2|2|2; 3|3|3");

    const QJsonObject image = deleteSecond();
    Sql("UPDATE TBLTAVMAS SET IAS_RES_YEVM_NO = 0");
    print(true);
    ASSERT_EQ(entries(), "1|1|0; 3|2|0");
    RestoreVoucher(image, second);
    EXPECT_EQ(entries(), "1|1|0; 2|0|2; 3|2|0");
    print(true);
    EXPECT_EQ(entries(), "1|1|0; 2|2|2; 3|3|0");

    // The same where another station prints the book again while the restore waits for the month's numbers, which the
    // print holds as it reads the headers.
    const QJsonObject waiting = deleteSecond();
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVARES");
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLTAVMAS IN EXCLUSIVE MODE", [&] { print(false); },
                  [&] { RestoreVoucher(waiting, second); }),
              "");
    EXPECT_EQ(entries(), "1|1|1; 2|0|2; 3|2|3");
}

/// The book numbers its entries on through the year: an entry that the next month's book, printed again, has given to
/// one of its vouchers does not come back either.
TEST_F(DeletedRecords, BringBackAPrintedVoucherWithoutTheEntryThatALaterMonthHoldsNow)
{
    WriteVouchersOn({{2025, 3, 5}, {2025, 3, 10}, {2025, 3, 15}, {2025, 4, 8}});
    PrintBook(3);
    PrintBook(4);
    ASSERT_EQ(Entries(), "3/1|1; 3/2|2; 3/3|3; 4/1|4");

    const VoucherKey third{{2025, 3}, "000000000000003"};
    const QJsonObject image = DeletedImage(third);
    PrintBook(3, true);
    EXPECT_TRUE(messages.Told(Message(14491).Format("Nisan", 3, 2)));
    PrintBook(4, true);
    ASSERT_EQ(Entries(), "3/1|1; 3/2|2; 4/1|3");
    RestoreVoucher(image, third);
    EXPECT_EQ(Entries(), "3/1|1; 3/2|2; 3/3|0; 4/1|3");
}

/// Nor one that its month's book, printed again, no longer reaches: the next month's book, printed again as the book
/// asks, would give it anew.
TEST_F(DeletedRecords, BringBackAPrintedVoucherWithoutAnEntryBeyondItsMonthsEndNow)
{
    WriteVouchersOn({{2025, 3, 5}, {2025, 3, 10}, {2025, 4, 8}});
    PrintBook(3);
    PrintBook(4);
    ASSERT_EQ(Entries(), "3/1|1; 3/2|2; 4/1|3");

    const VoucherKey second{{2025, 3}, "000000000000002"};
    const QJsonObject image = DeletedImage(second);
    PrintBook(3, true);
    EXPECT_TRUE(messages.Told(Message(14491).Format("Nisan", 2, 1)));
    RestoreVoucher(image, second);
    PrintBook(4, true);
    EXPECT_TRUE(messages.Told(Message(14852).Format("Mart", 1, "Mart")));
    EXPECT_EQ(Entries(), "3/1|1; 3/2|0; 4/1|2");
}

/// Where the fiscal year starts in April, the book numbers March's entries on from the year before and begins April's
/// anew: an entry that April holds as well is March's own, and comes back.
TEST_F(DeletedRecords, BringBackAPrintedVoucherWithTheEntryThatTheNextFiscalYearHoldsToo)
{
    Sql("UPDATE TBLTAVAPRM SET BASAY = 4");
    LoginAs();
    WriteVouchersOn({{2025, 3, 5}, {2025, 3, 10}, {2025, 4, 8}, {2025, 4, 9}});
    PrintBook(3);
    PrintBook(4);
    ASSERT_EQ(Entries(), "3/1|1; 3/2|2; 4/1|1; 4/2|2");

    const VoucherKey second{{2025, 3}, "000000000000002"};
    RestoreVoucher(DeletedImage(second), second);
    EXPECT_EQ(Entries(), "3/1|1; 3/2|2; 4/1|1; 4/2|2");
}

/// Where the fiscal year starts in July, January's entries run on from December of the calendar year before: an entry
/// that December's book, printed again, has given to one of its vouchers is taken, and does not come back.
TEST_F(DeletedRecords, BringBackAPrintedVoucherWithoutTheEntryThatDecemberOfItsFiscalYearHoldsNow)
{
    Sql("UPDATE TBLTAVAPRM SET BASAY = 7");
    LoginAs();
    WriteVouchersOn({{2025, 12, 5}, {2026, 1, 5}, {2026, 1, 10}});
    PrintBook(12);
    PrintBook(1, false, 2026);
    ASSERT_EQ(Entries(), "1/1|2; 1/2|3; 12/1|1");

    const VoucherKey first{{2026, 1}, "000000000000001"};
    const QJsonObject image = DeletedImage(first);
    WriteVouchersOn({{2025, 12, 20}});
    PrintBook(12, true);
    EXPECT_TRUE(messages.Told(Message(14491).Format("Ocak", 1, 2)));
    ASSERT_EQ(Entries(), "1/2|3; 12/1|1; 12/2|2");
    RestoreVoucher(image, first);
    EXPECT_EQ(Entries(), "1/1|0; 1/2|3; 12/1|1; 12/2|2");
}

TEST_F(DeletedRecords, AreBroughtBackBehindABoxThatCountsTheirLinesAsTheProgramWritesCounts)
{
    Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Bordro"};
    voucher.Add("770-01-001", 1000);
    for (int line = 0; line < 1000; ++line)
        voucher.Add("102-01-001", -1);
    DeleteVoucher(*WriteVoucher(voucher), {});

    TBasisKovForm* window = OpenList();
    ASSERT_TRUE(window);
    window->Find<TableView>("cxgrid_ts_4")->DoubleClickCell("KEY2", 0);
    // What the wait box says while the voucher is being written, looked at when it lets the screen catch up.
    QStringList shown;
    const QObject looking; // a look still to come goes with it
    std::function<void()> look = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<TWaitDialog*>(widget) && widget->isVisible()) {
                for (const QLabel* label : widget->findChildren<QLabel*>())
                    shown << label->text();
            }
        }
        if (shown.isEmpty())
            QTimer::singleShot(0, &looking, look);
    };
    InNextDialog([&](TBasisKovForm& dialog) {
        QTimer::singleShot(0, &looking, look);
        ClickComponent(*dialog.FindComponent("TamamBtn"));
    });
    messages.AnswerNext(Answer::Yes);
    ClickComponent(*window->FindComponent("btnBelgeyiGeriAl"));
    shown << "ended";
    EXPECT_EQ(shown.join(" / "),
              "Lütfen bekleyiniz... / Fiş geri alınıyor: 1.001 satır denetlenip yazılıyor... / ended");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "1001");
    // The voucher window that opens then is the menu's, which these tests lack.
    EXPECT_TRUE(messages.Told("Program menüsü"));
    window->Close();
}

/// Another station takes the month's numbers again as soon as the restore's wait for them has ended: the restore waits
/// once more, and its window stays busy until the voucher is back.
TEST_F(DeletedRecords, KeepTheirWindowBusyWhileTheirRestoreWaitsASecondTime)
{
    Voucher voucher{.date = {2025, 3, 10}};
    voucher.Add("770-01-001", 100);
    voucher.Add("102-01-001", -100);
    DeleteVoucher(*WriteVoucher(voucher), {});

    AdminConnection& station = database.AsSession();
    const QString holdNumbers =
        "BEGIN; SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.FISNO 2025/3', 0))";
    const auto serveUntil = [](const std::function<bool()>& done) {
        for (const QDeadlineTimer deadline(10'000); !done() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    const auto restoreWaits = [&] {
        station.Execute("SELECT pg_stat_clear_snapshot()");
        return station.Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                             "pg_backend_pid() = ANY (pg_blocking_pids(pid))") != "0";
    };
    station.Execute(holdNumbers);
    TBasisKovForm* window = OpenList();
    ASSERT_TRUE(window);
    window->Find<TableView>("cxgrid_ts_4")->DoubleClickCell("KEY2", 0);
    InNextDialog([](TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("TamamBtn")); });
    messages.AnswerNext(Answer::Yes);
    ClickComponent(*window->FindComponent("btnBelgeyiGeriAl"));
    ASSERT_TRUE(serveUntil(restoreWaits));
    // The numbers come free, and the other station takes them again at once, before the restore comes to them.
    station.Execute("COMMIT; " + holdNumbers);
    ASSERT_TRUE(serveUntil(restoreWaits));
    EXPECT_TRUE(window->property("busy").toBool());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM SILINENKAYITLAR"), "1");

    station.Execute("COMMIT");
    EXPECT_TRUE(serveUntil([&] { return !window->property("busy").toBool(); }));
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAVFIS), COUNT(*) FROM SILINENKAYITLAR"), "2|0");
    // The voucher window that opens then is the menu's, which these tests lack.
    EXPECT_TRUE(messages.Told("Program menüsü"));
    window->Close();
}

/// The change log of a deleted voucher is asked for under the key that the voucher window gives the same report:
/// year, month and number, where the list sent its columns' month, number and year, under which the log finds nothing.
TEST_F(DeletedRecords, OpenTheirChangeLogUnderTheVoucherWindowsKey)
{
    struct : FormLinkBridge {
        void DoExecuteKovrelForm(int module, int program, const QString& json) override
        {
            opened << QString("%1/%2 ").arg(module).arg(program) + TKovFormLink::Deserilize(json)->ToString();
        }
        QStringList opened;
    } bridge;
    const ScopedService<FormLinkBridge> scope{bridge};
    Session().LogSystemActive = true;
    Voucher voucher{.date = {2025, 3, 10}, .MASACIK1 = "Kira"};
    voucher.Add("770-01-001", 250);
    voucher.Add("102-01-001", -250);
    const VoucherKey key = *WriteVoucher(voucher);
    DeleteVoucher(key, {});

    TBasisKovForm* window = OpenList();
    ASSERT_TRUE(window);
    window->Find<TableView>("cxgrid_ts_4")->DoubleClickCell("KEY2", 0);
    auto& menu = *window->Find<TPopupMenu>("pm_ts_4");
    menu.OnPopup();
    TAction& logItem = menu.Item("miLogKaydi_ts_4");
    ASSERT_TRUE(logItem.isVisible());
    logItem.trigger();
    // The voucher window's key of the same voucher, which the report's rows of it carry.
    EXPECT_EQ(VoucherKeyData(key), (QStringList{"2025", "3", "000000000000001"}));
    EXPECT_EQ(bridge.opened, QStringList{"27/99 TarihBas__1=01.01.1900\r\nTarihBit__1=01.01.2079\r\ncbDetayBas=1\r\n"
                                         "neModul__1=12\r\nneProgram__1=4\r\ncbRaporTipi=1\r\n"
                                         "txtKey1=2025\r\ntxtKey2=3\r\ntxtKey3=000000000000001\r\n"});
    window->Close();
}

TEST_F(DeletedRecords, AnImageWithoutAYearComesBackIntoItsLinesYearElseTheCompanys)
{
    const auto logged = [this](const QJsonArray& lines) {
        const QJsonObject image{{"AY_KODU", 4}, {"MAS_FISNO", "12"}, {"Kalem", lines}};
        const QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE)(
            QString::fromUtf8(QJsonDocument(image).toJson(QJsonDocument::Compact)));
        InsertRow("SILINENKAYITLAR", {{"MODUL_NO", 12}, {"PROGRAM_NO", 4}, {"SILINEN_KAYIT", Variant(bytes)}});
        return Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt();
    };
    EXPECT_EQ(DeletedVoucherImage::Load(logged({}))->key, (VoucherKey{{2025, 4}, "000000000000012"}));
    // A line of another month tells nothing of the voucher's year; the first of its month does, in either form.
    EXPECT_EQ(DeletedVoucherImage::Load(logged({QJsonObject{{"SIRA", 1}, {"TARIH", "2023-05-02"}},
                                                QJsonObject{{"SIRA", 2}, {"TARIH", "10.04.2024"}}}))
                  ->key,
              (VoucherKey{{2024, 4}, "000000000000012"}));
    EXPECT_EQ(DeletedVoucherImage::Load(logged({QJsonObject{{"SIRA", 1}, {"TARIH", "2024-04-10"}}}))->key.period,
              (Period{2024, 4}));

    InsertRow("SILINENKAYITLAR", {{"MODUL_NO", 12}, {"PROGRAM_NO", 4}});
    EXPECT_FALSE(DeletedVoucherImage::Load(Sql("SELECT MAX(INCKEYNO) FROM SILINENKAYITLAR").toInt()));
}

/// The list sorts and filters the vouchers' dates as dates: a text of the day first put 05.04 before 10.03, and 10.03
/// before 28.02.
TEST_F(DeletedRecords, ListTheirVouchersDatesAsDates)
{
    for (const auto& [number, date] :
         {std::pair{"1", "2025-03-10"}, {"2", "2025-04-05"}, {"3", "2025-02-28"}, {"4", ""}})
        LogDated(number, date);
    TBasisKovForm* window = OpenList();
    ASSERT_TRUE(window);
    TableView& grid = *window->Find<TableView>("cxgrid_ts_4");
    grid.SortBy("INFOCOLUMN1");
    EXPECT_EQ(ShownDates(grid), "4 , 3 28.02.2025, 1 10.03.2025, 2 05.04.2025");
    grid.SortBy("INFOCOLUMN1", true);
    EXPECT_EQ(ShownDates(grid), "2 05.04.2025, 1 10.03.2025, 3 28.02.2025, 4 ");
    grid.SetFilter("INFOCOLUMN1", {">=10.03.2025"});
    EXPECT_EQ(ShownDates(grid), "2 05.04.2025, 1 10.03.2025");
    window->Close();
}

/// Where the installation's date format puts the month first, the vouchers' dates are kept as "YYYY-MM-DD", which
/// the server reads; those that earlier builds kept in the installation's own format still show their day, where
/// 02/10/2025 showed 2 October and 02/15/2025 nothing.
TEST_F(DeletedRecords, ListTheDatesKeptInAMonthFirstFormatAsTheirDays)
{
    const auto cleanUp = qScopeGuard([] { Settings::User().Remove("Ticari/VeriTabaniTarihFormati"); });
    Settings::User().Write("Ticari/VeriTabaniTarihFormati", "mm/dd/yyyy");
    LoginAs();
    Voucher voucher{.date = {2025, 3, 10}};
    voucher.Add("770-01-001", 100);
    voucher.Add("102-01-001", -100);
    DeleteVoucher(*WriteVoucher(voucher), {});
    ASSERT_EQ(Sql("SELECT INFOCOLUMN1 FROM SILINENKAYITLAR"), "2025-03-10");
    for (const auto& [number, date] : {std::pair{"2", "02/10/2025"}, {"3", "02/15/2025"}})
        LogDated(number, date);
    TBasisKovForm* window = OpenList();
    ASSERT_TRUE(window);
    TableView& grid = *window->Find<TableView>("cxgrid_ts_4");
    EXPECT_EQ(ShownDates(grid), "000000000000001 10.03.2025, 2 10.02.2025, 3 15.02.2025");
    window->Close();
}

} // namespace
} // namespace tavelmor
