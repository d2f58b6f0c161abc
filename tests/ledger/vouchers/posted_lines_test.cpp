#include "core/db/sql.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/renumbering/voucher_mover.h"
#include "ledger/vouchers/source_documents.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_history.h"
#include "platform/errors.h"
#include "reporting/result/report_writer.h"
#include "support/form_link_text.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/printers.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

using PostedLines = LedgerTest;

TEST_F(PostedLines, NameTheirDocuments)
{
    Sql("INSERT INTO CEKSENDEK (SC_NO, CEKSENTIP) VALUES ('S1', 3)");
    const std::pair<PostedLine, const char*> cases[] = {
        {{"011A00000000000123C1"}, "1/1 A00000000000123 C1"},
        {{"018A00000000000123C1", "", "TALEP FISI"}, "1/11 A00000000000123 C1"},
        {{"011A1             C1"}, "1/1 A1 C1"},
        {{"11000000DK00000042S1"}, "7/2 S1"},
        // The note's own number, which the slip's key pads with blanks.
        {{"11000000DK00000042S1             "}, "7/2 S1"},
        {{"11000000DK00000042S2"}, "11/2 DK 42"},
        {{"37047R1"}, "37/48 R1"},
        // The receipt's own number, which the key pads with blanks.
        {{"21M7             "}, "21/1 M7"},
        {{"99"}, "none"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(Described(DocumentNumberLink(line)), expected);
    EXPECT_FALSE(BelgeLinkiOlustur({"37019R1", "1"}));
    try {
        ShowSourceDocument({"011A00000000000123C1", "123"});
        ADD_FAILURE();
    } catch (const EUnavailable& error) {
        EXPECT_TRUE(error.Message.contains("Fatura A00000000000123"));
    }
}

TEST_F(PostedLines, LinkToTheProgramOfTheirDocument)
{
    Sql(R"(INSERT INTO CEKSENDEK (SC_NO, CEKSENTIP) VALUES ('S1', 3), ('S4', 4);
           INSERT INTO BNKLOGTRA (REFERANSNO, KOVHESKODU, BA) VALUES ('R1', 'K1', 'B'))");
    const std::tuple<PostedLine, TKovLinkAction, QStringList> cases[] = {
        {{"011A00000000000123C1", "A1"}, ActSatFat, {"A00000000000123", "C1"}},
        {{"012A00000000000123C1", "A1"}, ActAlisFat, {"A00000000000123", "C1"}},
        // The documents' own numbers, which the key pads with blanks.
        {{"011A1             C1", "A1"}, ActSatFat, {"A1", "C1"}},
        {{"018A00000000000123C1", "A1", "TALEP FISI 5"}, ActDAT, {"A00000000000123", "C1"}},
        {{"018A00000000000123C1", "A1"}, ActAmbarCikis, {"A00000000000123", "C1"}},
        {{"11000000DK00000042S1", "B9"}, ActMsenDevir, {"S1"}},
        {{"11000000DK00000042S4", "B9"}, ActBsenDevir, {"B9"}},
        {{"11000000DK00000042S9", "B9"}, ActGenelDekont, {"DK", "42"}},
        {{"11000000DK00000042S9", "B9", "ÇEK İADESİ"}, ActGenelDekont, {"DK", "B9"}},
        {{"11000000FT00001234S9", "B9"}, ActGenelGiderCariHesapFatura, {"FT", "1234"}},
        {{"0615K1", "B9"}, ActHizliTahsilat, {"B9"}},
        {{"21M00000000000007", "M7"}, ActMustahsil, {"M7"}},
        {{"37013R1", "1"}, ActBankaMusHavaleEft, {"0", "K1", "R1"}},
        {{"37019R1", "1"}, ActFaizlemeKapatma, {"K1", "R1"}},
        {{"37018R1", "1"}, ActSpotKrediAma, {"R1"}},
    };
    for (const auto& [line, action, values] : cases)
        EXPECT_EQ(Described(BelgeLinkiOlustur(line)), Described(GetKovLink(action, values)))
            << line.ENTEGREFKEY.toStdString();
    // A line without a document number, or of a bank transfer without its log, leads nowhere.
    EXPECT_FALSE(BelgeLinkiOlustur({"011A00000000000123C1", ""}));
    EXPECT_FALSE(BelgeLinkiOlustur({"37014R2", "1"}));
}

TEST_F(PostedLines, AreShownWithRunningTotalsAndTakenBackLastFirst)
{
    Sql("INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, MASACIK1) VALUES (2025, 1, '1', '<i>'), (2025, 2, '1', '')");
    Sql(R"(INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR, GUID, ISLEMSIRANO, KAYITSEKLI)
           VALUES (2025, 1, '1', 1, '100-01-001', '2025-01-05', 10, 'G', 1, 'D'),
                  (2025, 1, '1', 2, '100-01-001', '2025-01-05', 1, '', 0, 'D'),
                  (2025, 2, '1', 1, '100-01-001', '2025-02-05', 7, 'G', 2, 'T'))");
    const QString page = VoucherHistoryPage("G");
    EXPECT_TRUE(page.contains("&lt;i&gt;"));
    EXPECT_EQ(page.count(R"(class="FisNoTr")"), 2);
    EXPECT_EQ(page.count(R"(<tr class="TersFis">)"), 1);
    EXPECT_EQ(page.count(">17,00<"), 1);

    // Where another station holds the month's numbers, nothing goes, and the month is named for the wait.
    QList<Period> asked;
    const PostingDeletion held = DeleteLastPosting("G", [&](Period period) {
        asked += period;
        return false;
    });
    EXPECT_EQ(asked, (QList<Period>{{2025, 2}}));
    EXPECT_FALSE(held.deleted);
    EXPECT_EQ(held.numbersHeld, (Period{2025, 2}));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "3");

    EXPECT_TRUE(DeleteLastPosting("G"));
    EXPECT_EQ(Sql("SELECT AY_KODU FROM TAVMAS"), "1");
    EXPECT_TRUE(DeleteLastPosting("G"));
    EXPECT_FALSE(DeleteLastPosting(""));
    EXPECT_EQ(Sql("SELECT SIRA FROM TAVFIS"), "2");
    EXPECT_EQ(VoucherHistoryPage("G"), "");
}

/// A posting that left vouchers in February and March, taken back while March is prepared for the e-ledger, both
/// behind another station's hold of March's numbers: the preparation, first in turn, holds them and then March's
/// headers, and the deletion, which holds only February's numbers as it waits, takes both vouchers once it has ended;
/// neither waits for the other in a circle.
TEST_F(PostedLines, TakenBackWhileTheirMonthIsPreparedWaitForThePreparation)
{
    BookEntries({{2, "000000000000001"}, {3, "000000000000001"}, {3, "000000000000002"}});
    Sql("UPDATE TBLTAVFIS SET GUID = 'G', ISLEMSIRANO = 1 WHERE FISNO = '000000000000001'");
    bool deleted = false;
    EXPECT_EQ(RunTwoBehindALock(
                  database, "SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.FISNO 2025/3', 0))",
                  [] { PrepareELedger(3); }, [&] { deleted = DeleteLastPosting("G"); }),
              "");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO FROM TAVMAS ORDER BY 1, 2"), "3|000000000000002");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE GUID = 'G'"), "0");
    // February, never numbered, leaves March to start at 1.
    EXPECT_TRUE(messages.Told(Message(15060)));
}

/// The posting's voucher, the first of two in March, changes while its deletion waits for another station's hold of
/// March's numbers: what goes is what the posting holds once the deletion holds the months, their headers and lines,
/// and a posting that is gone meanwhile takes nothing else along and is no success.
TEST_F(PostedLines, TakenBackAsTheyStandOnceTheirMonthsAreHeld)
{
    const auto march = [](const char* number) { return VoucherKey{{2025, 3}, QString("00000000000000") + number}; };
    const struct {
        const char* meanwhile;
        std::function<void()> change;
        bool deleted;
        const char* vouchersLeft;
    } cases[] = {
        {"swapped with the other voucher",
         [&] {
             MoveVouchers({{march("1"), march("2")}, {march("2"), march("1")}});
         },
         true, "3|000000000000001"},
        {"moved to a free number",
         [&] {
             MoveVouchers({{march("1"), march("5")}});
         },
         true, "3|000000000000002"},
        {"moved into April",
         [&] {
             MoveVouchers({{march("1"), {{2025, 4}, "000000000000001"}}});
         },
         true, "3|000000000000002"},
        {"deleted", [] { Execute("DELETE FROM TBLTAVMAS WHERE AY_KODU = 3 AND MAS_FISNO = '000000000000001'"); }, false,
         "3|000000000000002"},
    };
    for (const auto& [meanwhile, change, deleted, vouchersLeft] : cases) {
        SCOPED_TRACE(meanwhile);
        Sql("DELETE FROM TBLTAVMAS");
        BookEntries({{3, "000000000000001"}, {3, "000000000000002"}});
        Sql("UPDATE TBLTAVFIS SET GUID = 'G', ISLEMSIRANO = 1 WHERE FISNO = '000000000000001'");
        bool tookBack = !deleted;
        {
            Transaction numbers;
            LockVoucherNumbers({2025, 3});
            OtherStation station(database, [&] { tookBack = DeleteLastPosting("G"); });
            EXPECT_TRUE(station.Waited());
            change();
            numbers.Commit();
            EXPECT_EQ(station.Finish(), "");
        }
        EXPECT_EQ(tookBack, deleted);
        EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO FROM TAVMAS ORDER BY 1, 2"), vouchersLeft);
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE GUID = 'G'"), "0");
    }
}

/// A posting that left vouchers in February and March, taken back while another station's work on them waits behind
/// the same hold, one before the other either way round: a move that swaps their months, the official journal book of
/// March, which holds its results and then the month, and the deletion of the March voucher, which holds its header
/// and lines alone. Neither waits for the other in a circle, and the posting is gone; a move or a deletion of a voucher
/// that the posting took along is then refused as such.
TEST_F(PostedLines, TakenBackBesideTheOtherWorkOnTheirVouchers)
{
    const auto key = [](int month, const char* number) {
        return VoucherKey{{2025, month}, QString("00000000000000") + number};
    };
    const QString numbers = "SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.FISNO 2025/%1', 0))";
    const struct {
        const char* work;
        QString hold;
        std::function<void()> step;
        QString afterTheDeletion;
    } cases[] = {
        {"moved", numbers.arg(2),
         [&] {
             MoveVouchers({{key(2, "1"), key(3, "5")}, {key(3, "1"), key(2, "5")}});
         },
         "the second step raised: 2025/2 000000000000001 numaralı fiş bulunamadı."},
        {"printed", numbers.arg(3),
         [] {
             ReportWriter report;
             PrintMarchOfficially(report);
         },
         ""},
        {"deleted", "SELECT 1 FROM TBLTAVMAS WHERE AY_KODU = 3 AND MAS_FISNO = '000000000000001' FOR UPDATE",
         [&] { DeleteVoucher(key(3, "1")); },
         "the second step raised: 2025/03 000000000000001 numaralı fiş bulunamadı: başka bir kullanıcı silmiş olabilir."},
    };
    for (const auto& [work, hold, step, afterTheDeletion] : cases) {
        for (const bool deletionFirst : {false, true}) {
            SCOPED_TRACE(QString("%1, the deletion %2").arg(work, deletionFirst ? "first" : "second").toStdString());
            Sql("DELETE FROM TBLTAVMAS; DELETE FROM TBLTAVARES");
            BookEntries({{2, "000000000000001"}, {3, "000000000000001"}, {3, "000000000000002"}});
            Sql("UPDATE TBLTAVFIS SET GUID = 'G', ISLEMSIRANO = 1 WHERE FISNO = '000000000000001'");
            // February printed before, its voucher in the book, so that March's book goes on from it and has no
            // notice to show meanwhile.
            if (QString(work) == "printed")
                Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 1);"
                    "UPDATE TBLTAVMAS SET RES_YEVM_NO = 1 WHERE AY_KODU = 2");
            bool deleted = false;
            const auto deletion = [&] { deleted = DeleteLastPosting("G"); };
            EXPECT_EQ(deletionFirst ? RunTwoBehindALock(database, hold, deletion, step)
                                    : RunTwoBehindALock(database, hold, step, deletion),
                      deletionFirst ? afterTheDeletion : "");
            EXPECT_TRUE(deleted);
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE GUID = 'G'"), "0");
            EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO FROM TAVMAS ORDER BY 1, 2"), "3|000000000000002");
        }
    }
}

/// Another station moves the posting's voucher between March and April each time, just before the deletion holds the
/// month where it was: the deletion holds anew where it finds the voucher, and after five rounds gives up, told so,
/// with nothing deleted.
TEST_F(PostedLines, TakenBackAfterAFewMovesMeanwhileOrRefused)
{
    for (const int moves : {4, 5}) {
        SCOPED_TRACE(moves);
        Sql("DELETE FROM TBLTAVMAS");
        BookEntries({{3, "000000000000001"}});
        Sql("UPDATE TBLTAVFIS SET GUID = 'G', ISLEMSIRANO = 1");
        int moved = 0;
        const QString refusal = Refusal([&] {
            DeleteLastPosting("G", [&](Period period) {
                if (moved++ < moves) {
                    const VoucherKey from{period, "000000000000001"};
                    const VoucherKey to{{2025, period.month == 3 ? 4 : 3}, from.number};
                    OtherStation station(database, [&] { MoveVouchers({{from, to}}); });
                    EXPECT_EQ(station.Finish(), "");
                }
                LockVoucherNumbers(period);
                return true;
            });
        });
        EXPECT_EQ(moved, 5);
        if (moves == 5) {
            EXPECT_EQ(refusal, Caption(Message{14612}).Text());
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE GUID = 'G'"), "2");
        } else {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "0");
        }
    }
}

} // namespace
} // namespace tavelmor
