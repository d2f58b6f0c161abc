#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/deleted/voucher_restore.h"
#include "ledger/posting/provider.h"
#include "ledger/vouchers/voucher_tags.h"
#include "support/document_lines.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// An invoice as the commercial module hands it over: its key, posting code, date and lines of account, amount and
/// currency amount.
struct Invoice {
    QString key;
    QString code;
    QDate date;
    std::vector<std::tuple<QString, Decimal, Decimal>> lines;
    int currency = 0;
};

const Invoice sale5{"011FAT000000000005C001", "CB", {2025, 3, 5}, {{"600-01-001", 1000, 0}, {"391-01-001", 200, 0}}};
const Invoice sale12{"011FAT000000000012C002", "CB", {2025, 3, 12}, {{"600-01-001", 2000, 0}, {"391-01-001", 400, 0}}};
const Invoice sale20{"011FAT000000000020C003", "CB", {2025, 3, 20}, {{"600-01-001", 500, 0}, {"391-01-001", 100, 0}}};
const Invoice purchase18{"012ALF000000000018S001",
                         "SA",
                         {2025, 3, 18},
                         {{"153-01-001", 36123.456_d, 1000}, {"191-01-001", 7224.691_d, 200}},
                         2};

/// Posts as the document's window does on saving; `again` for a document that was saved before. Returns the error.
QString Post(const Invoice& invoice, bool again = true)
{
    const auto provider = TOrvantakProviderFactory::createARProvider();
    if (again)
        provider->ProcessOldRecord(invoice.key);
    for (const auto& [account, amount, inCurrency] : invoice.lines) {
        Enteg_rec line =
            DocumentLine(invoice.code, invoice.key, invoice.date, account, amount, "Fatura " + invoice.key.mid(3, 15));
        line.Doviz_Tipi = invoice.currency;
        line.DovTut = inCurrency;
        EntegRecTamamla(line);
        provider->AddToAccList(line);
    }
    provider->ProcessNewRecord(Session().GetSubeKodu());
    return provider->LastError();
}

Invoice Deleted(const Invoice& invoice)
{
    return {invoice.key, invoice.code, invoice.date, {}};
}

/// The commercial module posts through the staging; a branch of the head office's unit posts its own documents.
class StagedDocuments : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Books().AddBranch(testCompany, {.code = 3, .title = "Şube 3", .unit = 1});
        Configure(R"(UPDATE TBLPARAM SET TAVENTEG = 1, TAVCEVRIMICI = 0, MUST_HES_KOD = '120-01-001',
                                         SAT_HES_KOD = '320-01-001';
                     UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E';
                     INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI)
                     VALUES ('600-01-002', 'M', 'G', 'A', '60', 'Yurt Dışı Satışlar'))");
    }

    /// What a transfer of the staged documents leaves: the documents in the books, and no rows waiting.
    void Transfer(const std::vector<std::pair<Invoice, int>>& documents)
    {
        for (const auto& [invoice, branch] : documents) {
            LoginAs(firstAdministrator, branch);
            Session().EntegrasyonSecenegi = true;
            EXPECT_EQ(Post(invoice), "");
        }
        LoginAs();
        Sql("DELETE FROM TBLTAVAGEC");
    }

    QString Staged()
    {
        return Sql(R"(SELECT SUBE_KODU, KAYITTIPI, MGECDK, TARIH, KOD, trim_scale(TUTAR), DOVIZ_TIPI,
                             trim_scale(DOVTUT), right(ENTEGREFKEY, 4), ISLEMSIRANO, KAYITSEKLI,
                             DUZELTMEYAPANKUL IS NOT NULL
                      FROM TBLTAVAGEC ORDER BY INCKEYNO)");
    }
};

// A month's invoices wait in the staging: a changed one takes the place of its rows under the same posting, a deleted
// one leaves its rows cancelled, and each row is its poster's branch's, in lira and in its own currency rounded to
// the user's places.
TEST_F(StagedDocuments, AMonthsInvoicesAreStagedReplacedAndDeleted)
{
    for (const Invoice& invoice : {sale5, sale12, purchase18})
        EXPECT_EQ(Post(invoice, false), "");
    LoginAs(firstAdministrator, 3);
    EXPECT_EQ(Post(sale20, false), "");
    LoginAs();
    Invoice changed = sale12;
    changed.lines = {{"600-01-002", 2500, 0}, {"391-01-001", 500, 0}};
    EXPECT_EQ(Post(changed), "");
    EXPECT_EQ(Post(Deleted(sale5)), "");

    EXPECT_EQ(Staged(),
              "0|3|CB|2025-03-05|600-01-001|1000|0|0|C001|1|D|t; 0|3|CB|2025-03-05|391-01-001|200|0|0|C001|1|D|t; "
              "0|3|CB|2025-03-12|600-01-001|2000|0|0|C002|1|D|t; 0|3|CB|2025-03-12|391-01-001|400|0|0|C002|1|D|t; "
              "0|1|SA|2025-03-18|153-01-001|36123.46|2|1000|S001|1|D|f; "
              "0|1|SA|2025-03-18|191-01-001|7224.69|2|200|S001|1|D|f; "
              "3|1|CB|2025-03-20|600-01-001|500|0|0|C003|1|D|f; 3|1|CB|2025-03-20|391-01-001|100|0|0|C003|1|D|f; "
              "0|2|CB|2025-03-12|600-01-002|2500|0|0|C002|1|D|f; 0|2|CB|2025-03-12|391-01-001|500|0|0|C002|1|D|f");
    EXPECT_EQ(Sql("SELECT right(ENTEGREFKEY, 4), COUNT(DISTINCT GUID) FROM TBLTAVAGEC GROUP BY 1 ORDER BY 1"),
              "C001|1; C002|1; C003|1; S001|1");
}

// An invoice changed after its transfer tells which voucher lost it, and waits to be posted again: changed once more
// before the next transfer, it waits once, as it stands now, and still names the voucher; deleted then, it leaves
// only that.
TEST_F(StagedDocuments, AnInvoiceChangedTwiceAfterItsTransferWaitsOnce)
{
    Transfer({{purchase18, 0}, {sale20, 3}});
    Invoice changed = purchase18;
    changed.lines = {{"153-01-001", 36484.69_d, 1010}, {"191-01-001", 7296.94_d, 202}};
    EXPECT_EQ(Post(changed), "");
    const QString guid = Sql("SELECT DISTINCT GUID FROM TBLTAVFIS WHERE ENTEGREFKEY LIKE '012%'");
    EXPECT_EQ(Sql("SELECT KAYITTIPI, MGECDK, TARIH, ACIKLAMA, GUID = '" + guid + "' FROM TBLTAVAGEC ORDER BY INCKEYNO"),
              "5|DD|2025-03-15|000000000000001 / Fatura ALF000000000018|; "
              "4|SA|2025-03-18|Fatura ALF000000000018|t; 4|SA|2025-03-18|Fatura ALF000000000018|t");

    changed.lines = {{"153-01-001", 36600, 1020}, {"191-01-001", 7320, 204}};
    EXPECT_EQ(Post(changed), "");
    const QString waiting = "SELECT KAYITTIPI, KOD, trim_scale(TUTAR), trim_scale(DOVTUT), ACIKLAMA FROM TBLTAVAGEC "
                            "WHERE KAYITTIPI <> 3 AND ENTEGREFKEY LIKE '012%' ORDER BY INCKEYNO";
    EXPECT_EQ(Sql(waiting), "5||0|0|000000000000001 / Fatura ALF000000000018; "
                            "4|153-01-001|36600|1020|Fatura ALF000000000018; "
                            "4|191-01-001|7320|204|Fatura ALF000000000018");
    // The voucher stays as it was booked, until the transfer.
    EXPECT_EQ(Sql("SELECT FISNO::bigint, HES_KOD, BA, trim_scale(TUTAR), trim_scale(DOVIZTUT) FROM TBLTAVFIS "
                  "WHERE ENTEGREFKEY LIKE '012%' ORDER BY SIRA"),
              "1|153-01-001|1|36123.46|1000; 1|191-01-001|1|7224.69|200; 1|320-01-001|2|43348.15|0");

    // Deleted then, it leaves the row that names its voucher, and nothing else that waits.
    EXPECT_EQ(Post(Deleted(changed)), "");
    EXPECT_EQ(Sql(waiting), "5||0|0|000000000000001 / Fatura ALF000000000018");

    // So does the branch's invoice, deleted after its transfer alone.
    EXPECT_EQ(Post(Deleted(sale20)), "");
    EXPECT_EQ(Sql("SELECT SUBE_KODU, KAYITTIPI, ACIKLAMA FROM TBLTAVAGEC WHERE ENTEGREFKEY LIKE '011%'"),
              "0|5|000000000000002 / Fatura FAT000000000020");

    // So it does where the integration is not active, whose callers mark such rows themselves.
    Configure("UPDATE TBLPARAM SET TAVENTEG = 0; DELETE FROM TBLTAVAGEC");
    EXPECT_EQ(Post(changed, false), "");
    Sql("UPDATE TBLTAVAGEC SET KAYITTIPI = 4");
    EXPECT_EQ(Post(changed), "");
    EXPECT_EQ(Sql("SELECT KAYITTIPI, COUNT(*) FROM TBLTAVAGEC GROUP BY 1 ORDER BY 1"), "1|2; 3|2");
}

// Once the program posts online, an invoice changed to another day after its transfer takes its voucher's place: the
// voucher that it leaves empty goes, kept as it stood with its tags, and the new one follows the month's last.
TEST_F(StagedDocuments, AnInvoiceMovedToAnotherDayAfterItsTransferLeavesItsVoucherKept)
{
    Invoice changed = sale12;
    changed.lines = {{"600-01-002", 2500, 0}, {"391-01-001", 500, 0}};
    Transfer({{changed, 0}, {purchase18, 0}, {sale20, 3}});
    GiveVoucherTags({{2025, 3}, "000000000000001"}, {QJsonObject{{"TAG", "kira"}}});
    Session().EntegrasyonSecenegi = true;
    changed.date = {2025, 3, 13};
    changed.lines = {{"600-01-002", 2400, 0}, {"391-01-001", 480, 0}};
    EXPECT_EQ(Post(changed), "");
    EXPECT_EQ(Sql("SELECT FISNO::bigint, SIRA, TARIH, HES_KOD, BA, trim_scale(TUTAR), ACIKLAMA FROM TBLTAVFIS "
                  "WHERE ENTEGREFKEY LIKE '011%C002' ORDER BY SIRA"),
              "4|1|2025-03-13|600-01-002|2|2400|Fatura FAT000000000012; "
              "4|2|2025-03-13|391-01-001|2|480|Fatura FAT000000000012; "
              "4|3|2025-03-13|120-01-001|1|2880|Müşteri borç toplamı");
    EXPECT_EQ(Sql("SELECT MAS_FISNO::bigint, SUBE_KODU FROM TBLTAVMAS ORDER BY MAS_FISNO"), "2|0; 3|3; 4|0");
    EXPECT_EQ(Sql("SELECT KEY1, KEY2, KEY3, INFOCOLUMN1, INFOCOLUMN2, INFOCOLUMN3, INFOCOLUMN4, INFOCOLUMN5 "
                  "FROM SILINENKAYITLAR"),
              "3|000000000000001|2025|2025-03-12|M|Müşteri borç fişi|3000.0|3000.0");
    // The number that it left shows no tag, and the voucher brought back has its own.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "0");
    RestoreVoucher(DeletedVoucherImage::Load(Sql("SELECT INCKEYNO FROM SILINENKAYITLAR").toInt())->image,
                   {{2025, 3}, "000000000000005"});
    EXPECT_EQ(Sql("SELECT TAG, TAGGEDDATA, PROGRAMID FROM HASHTAG"), "kira|2025#$$#3#$$#000000000000005|4");
}

} // namespace
} // namespace tavelmor
