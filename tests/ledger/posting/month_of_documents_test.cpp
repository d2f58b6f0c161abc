// A distributor's month reaches the books through the online posting: every figure below was worked out by hand from
// the documents, before the program was asked.

#include "core/db/sql.h"
#include "core/session/integration_settings.h"
#include "core/session/session.h"
#include "ledger/posting/provider.h"
#include "platform/errors.h"
#include "support/document_lines.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

struct Item {
    QString account;
    Decimal amount;
    Decimal currencyAmount = {};
};

/// A document as its module's save hands it over, with what the e-ledger keeps of it.
struct Document {
    QString key;
    QDate date;
    QString code;
    std::vector<Item> items;
    QString kind;
    QString number;
    QString payment;
    int currency = 0;
    QString rate = {};
    QString cashRegister = {};
};

/// A commercial document's key: its kind, its number of 15 and its current account.
QString InvoiceKey(QChar kind, const QString& number, const QString& account)
{
    return QString("01" + QString(kind) + number.leftJustified(15) + account).left(50);
}

const Document salesInvoice{InvoiceKey(u'1', "SF001", "C001"),
                            {2025, 3, 3},
                            "CB",
                            {{"600-01-001", 1000}, {"391-01-001", 200}},
                            "Fatura",
                            "SF001",
                            "Açık Hesap"};
const Document purchaseInvoice{InvoiceKey(u'2', "AF001", "S001"),
                               {2025, 3, 4},
                               "SA",
                               {{"153-01-001", 500}, {"191-01-001", 100}},
                               "Fatura",
                               "AF001",
                               "Açık Hesap"};
const Document salesReturn{InvoiceKey(u'2', "IA001", "C001"),
                           {2025, 3, 5},
                           "CA",
                           {{"600-01-001", 300}, {"391-01-001", 60}},
                           "Fatura",
                           "IA001",
                           "Açık Hesap"};
const Document cashReceipt{
    "06KG00000010:15:00", {2025, 3, 6}, "KB", {{"120-01-001", 1200}}, "Diğer", "TM001", "Nakit", 0, {}, "01"};
const Document chequeEntry{"09A" + QString("CK0001").leftJustified(15),
                           {2025, 3, 10},
                           "DD",
                           {{"101-01-001", 800}, {"120-01-001", -800}},
                           "Çek",
                           "CK0001",
                           "Çek"};
const Document bankTransfer{"37012" + QString("H0001").leftJustified(15),
                            {2025, 3, 12},
                            "DD",
                            {{"102-01-001", 1500}, {"120-01-001", -1500}},
                            "Diğer",
                            "H0001",
                            "EFT/HAVALE"};
/// Three lines of 0,95 euro at 35,09 come to 33,3355 each, the tax of 0,57 euro to 20,0013 and the customer's 3,42
/// euro to 120,0078: rounded to the kuruş the credits are 120,02 and the debit 120,01.
const Document euroInvoice{InvoiceKey(u'1', "SF002", "C002"),
                           {2025, 3, 14},
                           "CB",
                           {{"600-01-001", 33.3355_d, 0.95_d},
                            {"600-01-001", 33.3355_d, 0.95_d},
                            {"600-01-001", 33.3355_d, 0.95_d},
                            {"391-01-001", 20.0013_d, 0.57_d},
                            {"120-01-001", -120.0078_d, 3.42_d}},
                           "Fatura",
                           "SF002",
                           "Açık Hesap",
                           2,
                           "EUR 35,09"};
/// A receipt of the bank whose amounts differ by a kuruş.
const Document bankReceipt{
    "11A00000BK00000001", {2025, 3, 17}, "DD", {{"102-01-001", 100}, {"120-01-001", -99.99_d}}, "Diğer", "BK1",
    "EFT/HAVALE"};
const Document cashPayment{
    "06KC00000016:40:00", {2025, 3, 18}, "KA", {{"770-01-001", 250}}, "Diğer", "TD001", "Nakit", 0, {}, "01"};

/// What the module's save tells: empty once the document is posted.
QString Post(const Document& document, bool again = false)
{
    try {
        Transaction transaction;
        const auto provider = TOrvantakProviderFactory::createARProvider({.InTransaction = true});
        if (again)
            provider->ProcessOldRecord(document.key);
        for (const Item& item : document.items) {
            Enteg_rec line = DocumentLine(document.code, document.key, document.date, item.account, item.amount,
                                          document.number + " " + document.kind);
            line.Ks_Kod = document.cashRegister;
            line.Doviz_Tipi = document.currency;
            line.DovTut = item.currencyAmount;
            line.Belge_Tipi = document.kind;
            line.Belge_No = document.number;
            line.Belge_Tarih = document.date;
            line.Odeme_Turu = document.payment;
            line.KaynakDovKurBilgisi = document.rate;
            EntegRecTamamla(line);
            provider->AddToAccList(line);
        }
        provider->ProcessNewRecord(Session().GetSubeKodu());
        transaction.Commit();
        return {};
    } catch (const Exception& error) {
        return error.Message;
    }
}

QString Cancel(const Document& document)
{
    return Post({.key = document.key}, true);
}

const Document* const month[] = {&salesInvoice, &purchaseInvoice, &salesReturn, &cashReceipt, &chequeEntry,
                                 &bankTransfer, &euroInvoice,     &bankReceipt, &cashPayment};

class MonthOfDocuments : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI)
                     VALUES ('101', 'A', 'A', 'B', '10', 'Alınan Çekler'), ('101-01', 'G', 'A', 'B', '10', 'Alınan Çekler'),
                            ('101-01-001', 'M', 'A', 'B', '10', 'Alınan Çekler');
                     INSERT INTO KASAMAS (KSMAS_KOD, TAV_KOD, DOVIZTIPI) VALUES ('01', '100-01-001', 0);
                     UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E')");
        SetAccounts();
    }

    /// The session's, which a change of the settings reads again.
    static void SetAccounts()
    {
        Integration().Ent_C = {.must_hes_kod = "120-01-001", .sat_hes_kod = "320-01-001"};
        Integration().Ent_F.yuvarlamakodu = "689-01-001";
        Integration().Ent_F.alacakyuvarlamakodu = "679-01-001";
    }

    /// The documents wait in the staging as each was saved, and then go to the books by the month's transfer.
    void PostTheMonth()
    {
        Session().EntegrasyonSecenegi = false;
        for (const Document* document : month)
            ASSERT_EQ(Post(*document), "") << document->key.toStdString();
        ASSERT_EQ(Sql("SELECT COUNT(*), COUNT(DISTINCT ENTEGREFKEY), (SELECT COUNT(*) FROM TBLTAVMAS) FROM TBLTAVAGEC"),
                  "19|9|0");
        Transfer();
    }

    /// Posts each waiting document again online, and leaves none waiting.
    void Transfer()
    {
        Session().EntegrasyonSecenegi = true;
        for (const Document* document : month)
            ASSERT_EQ(Post(*document, true), "") << document->key.toStdString();
        Sql("DELETE FROM TBLTAVAGEC");
    }

    /// Each voucher's number, type, description and lines: line, account, side, amount, currency and its amount.
    QString Books(const QString& where = "TRUE")
    {
        return Sql(R"(SELECT MAS_FISNO::bigint, FISTIP, MASACIK1, SIRA, HES_KOD, BA, trim_scale(TUTAR), DOVIZTIP,
                             trim_scale(DOVIZTUT), ACIKLAMA
                      FROM TBLTAVMAS M JOIN TBLTAVFIS F ON F.FISNO = M.MAS_FISNO AND F.AY_KODU = M.AY_KODU
                      WHERE )" +
                   where + " ORDER BY M.AY_KODU, MAS_FISNO, SIRA");
    }

    /// The e-ledger's document of each line.
    QString DocumentRows(const QString& where = "TRUE")
    {
        return Sql(R"(SELECT TAVFISNO::bigint, TAVSIRA, BELGE_TIPI, BELGE_NO, E.TARIH, S_YEDEK1, KAYNAKDOVKUR,
                             E.SUBE_KODU
                      FROM TBLTAVFISEK E WHERE )" +
                   where + " ORDER BY TAVAY_KODU, TAVFISNO, TAVSIRA");
    }
};

TEST_F(MonthOfDocuments, EachDocumentGetsAVoucherOfItsOwn)
{
    PostTheMonth();
    EXPECT_EQ(Books("MAS_FISNO::bigint <= 3"), "1|M|Müşteri borç fişi|1|600-01-001|2|1000|0|0|SF001 Fatura; "
                                               "1|M|Müşteri borç fişi|2|391-01-001|2|200|0|0|SF001 Fatura; "
                                               "1|M|Müşteri borç fişi|3|120-01-001|1|1200|0|0|Müşteri borç toplamı; "
                                               "2|M|Satıcı alacak fişi|1|153-01-001|1|500|0|0|AF001 Fatura; "
                                               "2|M|Satıcı alacak fişi|2|191-01-001|1|100|0|0|AF001 Fatura; "
                                               "2|M|Satıcı alacak fişi|3|320-01-001|2|600|0|0|Satıcı alacak toplamı; "
                                               "3|M|Müşteri alacak fişi|1|600-01-001|1|300|0|0|IA001 Fatura; "
                                               "3|M|Müşteri alacak fişi|2|391-01-001|1|60|0|0|IA001 Fatura; "
                                               "3|M|Müşteri alacak fişi|3|120-01-001|2|360|0|0|Müşteri alacak toplamı");
    EXPECT_EQ(Books("MAS_FISNO::bigint BETWEEN 4 AND 6"),
              "4|T|Kasa tahsil fişi|1|120-01-001|2|1200|0|0|TM001 Diğer; "
              "4|T|Kasa tahsil fişi|2|100-01-001|1|1200|0|0|Kasa tahsil toplamı; "
              "5|M|Dekont fişi|1|101-01-001|1|800|0|0|CK0001 Çek; "
              "5|M|Dekont fişi|2|120-01-001|2|800|0|0|CK0001 Çek; "
              "6|M|Dekont fişi|1|102-01-001|1|1500|0|0|H0001 Diğer; "
              "6|M|Dekont fişi|2|120-01-001|2|1500|0|0|H0001 Diğer");
    EXPECT_EQ(Books("MAS_FISNO::bigint >= 7"), "7|M|Müşteri borç fişi|1|600-01-001|2|33.34|2|0.95|SF002 Fatura; "
                                               "7|M|Müşteri borç fişi|2|600-01-001|2|33.34|2|0.95|SF002 Fatura; "
                                               "7|M|Müşteri borç fişi|3|600-01-001|2|33.34|2|0.95|SF002 Fatura; "
                                               "7|M|Müşteri borç fişi|4|391-01-001|2|20|2|0.57|SF002 Fatura; "
                                               "7|M|Müşteri borç fişi|5|120-01-001|1|120.01|2|3.42|SF002 Fatura; "
                                               "7|M|Müşteri borç fişi|6|120-01-001|1|0.01|0|0|Müşteri borç toplamı; "
                                               "8|M|Dekont fişi|1|102-01-001|1|100|0|0|BK1 Diğer; "
                                               "8|M|Dekont fişi|2|120-01-001|2|99.99|0|0|BK1 Diğer; "
                                               "8|M|Dekont fişi|3|679-01-001|2|0.01|0|0|Yuvarlama farkı; "
                                               "9|E|Kasa tediye fişi|1|770-01-001|1|250|0|0|TD001 Diğer; "
                                               "9|E|Kasa tediye fişi|2|100-01-001|2|250|0|0|Kasa tediye toplamı");
    EXPECT_EQ(Sql("SELECT DISTINCT MAS_FISNO FROM TBLTAVMAS WHERE MAS_FISNO::bigint = 1"), "000000000000001");
    EXPECT_EQ(Sql("SELECT DISTINCT TARIH FROM TBLTAVFIS WHERE FISNO::bigint = 7"), "2025-03-14");

    // Every line keeps its document, the balancing line that of the document's last line.
    EXPECT_EQ(DocumentRows("TAVFISNO::bigint IN (1, 4, 7, 8)"),
              "1|1|Fatura|SF001|2025-03-03|Açık Hesap||0; 1|2|Fatura|SF001|2025-03-03|Açık Hesap||0; "
              "1|3|Fatura|SF001|2025-03-03|Açık Hesap||0; "
              "4|1|Diğer|TM001|2025-03-06|Nakit||0; 4|2|Diğer|TM001|2025-03-06|Nakit||0; "
              "7|1|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; 7|2|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; "
              "7|3|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; 7|4|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; "
              "7|5|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; 7|6|Fatura|SF002|2025-03-14|Açık Hesap|EUR 35,09|0; "
              "8|1|Diğer|BK1|2025-03-17|EFT/HAVALE||0; 8|2|Diğer|BK1|2025-03-17|EFT/HAVALE||0; "
              "8|3|Diğer|BK1|2025-03-17|EFT/HAVALE||0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS F WHERE NOT EXISTS (SELECT 1 FROM TBLTAVFISEK E WHERE "
                  "E.TAVFISNO = F.FISNO AND E.TAVAY_KODU = F.AY_KODU AND E.TAVSIRA = F.SIRA)"),
              "0");
    // The key stands as the document gave it, on every line of its voucher.
    EXPECT_EQ(
        Sql("SELECT FISNO::bigint, ENTEGREFKEY, COUNT(*) FROM TBLTAVFIS WHERE FISNO::bigint IN (1, 4) GROUP BY 1, 2 "
            "ORDER BY 1"),
        "1|" + salesInvoice.key + "|3; 4|06KG00000010:15:00|2");
    EXPECT_EQ(Sql("SELECT COUNT(DISTINCT GUID), MIN(ISLEMSIRANO), MAX(ISLEMSIRANO), MIN(KAYITSEKLI), "
                  "MAX(KAYITSEKLI) FROM TBLTAVFIS"),
              "9|1|1|D|D");
}

/// The document as changed: its lines given anew.
Document Changed(Document document, std::vector<Item> items, QDate date = {})
{
    document.items = std::move(items);
    if (date.isValid())
        document.date = date;
    return document;
}

TEST_F(MonthOfDocuments, AChangedDocumentReplacesItsLinesAndAnEmptiedVoucherIsKept)
{
    PostTheMonth();
    Sql("UPDATE TBLTAVFIS SET KAYITYAPANKUL = 'AYSE'");

    // The same day: the voucher stays, its lines are the new ones, their author the first one.
    EXPECT_EQ(Post(Changed(salesInvoice, {{"600-01-001", 1100}, {"391-01-001", 220}}), true), "");
    EXPECT_EQ(Books("MAS_FISNO::bigint = 1"), "1|M|Müşteri borç fişi|1|600-01-001|2|1100|0|0|SF001 Fatura; "
                                              "1|M|Müşteri borç fişi|2|391-01-001|2|220|0|0|SF001 Fatura; "
                                              "1|M|Müşteri borç fişi|3|120-01-001|1|1320|0|0|Müşteri borç toplamı");
    EXPECT_EQ(Sql("SELECT DISTINCT KAYITYAPANKUL, DUZELTMEYAPANKUL FROM TBLTAVFIS WHERE FISNO::bigint = 1"),
              "AYSE|ADMIN");
    EXPECT_EQ(DocumentRows("TAVFISNO::bigint = 1"),
              "1|1|Fatura|SF001|2025-03-03|Açık Hesap||0; 1|2|Fatura|SF001|2025-03-03|Açık Hesap||0; "
              "1|3|Fatura|SF001|2025-03-03|Açık Hesap||0");

    // Another day: the voucher that the move empties goes, and is kept as it stood; the return takes the next number.
    EXPECT_EQ(Post(Changed(salesReturn, salesReturn.items, {2025, 3, 20}), true), "");
    EXPECT_EQ(Books("MAS_FISNO::bigint IN (3, 10)"),
              "10|M|Müşteri alacak fişi|1|600-01-001|1|300|0|0|IA001 Fatura; "
              "10|M|Müşteri alacak fişi|2|391-01-001|1|60|0|0|IA001 Fatura; "
              "10|M|Müşteri alacak fişi|3|120-01-001|2|360|0|0|Müşteri alacak toplamı");
    EXPECT_EQ(DocumentRows("TAVFISNO::bigint = 10"),
              "10|1|Fatura|IA001|2025-03-20|Açık Hesap||0; 10|2|Fatura|IA001|2025-03-20|Açık Hesap||0; "
              "10|3|Fatura|IA001|2025-03-20|Açık Hesap||0");

    EXPECT_EQ(Cancel(purchaseInvoice), "");
    EXPECT_EQ(Sql("SELECT MAS_FISNO::bigint FROM TBLTAVMAS ORDER BY 1"), "1; 4; 5; 6; 7; 8; 9; 10");
    EXPECT_EQ(Sql("SELECT KEY1, KEY2, KEY3, INFOCOLUMN1, INFOCOLUMN2, INFOCOLUMN3, INFOCOLUMN4, INFOCOLUMN5 "
                  "FROM SILINENKAYITLAR ORDER BY KEY2"),
              "3|000000000000002|2025|2025-03-04|M|Satıcı alacak fişi|600.0|600.0; "
              "3|000000000000003|2025|2025-03-05|M|Müşteri alacak fişi|360.0|360.0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK WHERE TAVFISNO::bigint IN (2, 3)"), "0");

    // A cancelled document posted again is a new one.
    EXPECT_EQ(Post(purchaseInvoice, true), "");
    EXPECT_EQ(Books("MAS_FISNO::bigint = 11"), "11|M|Satıcı alacak fişi|1|153-01-001|1|500|0|0|AF001 Fatura; "
                                               "11|M|Satıcı alacak fişi|2|191-01-001|1|100|0|0|AF001 Fatura; "
                                               "11|M|Satıcı alacak fişi|3|320-01-001|2|600|0|0|Satıcı alacak toplamı");
}

TEST_F(MonthOfDocuments, ARefusedDocumentLeavesNothingBehind)
{
    PostTheMonth();
    const QString before = Books() + DocumentRows();
    // Half-way: its third line goes to an account that the chart lacks.
    Document wrong = Changed(salesInvoice, {{"600-01-001", 100}, {"391-01-001", 20}, {"999-01-001", 1}});
    wrong.key = InvoiceKey(u'1', "SF003", "C001");
    EXPECT_EQ(Post(wrong), Message(-2140).Format("999-01-001").Text());
    // A changed one that would go into February, whose e-ledger is produced, keeps its lines in March.
    CloseELedger({2025, 2});
    SetAccounts();
    const QString produced = Post(Changed(bankTransfer, bankTransfer.items, {2025, 2, 27}), true);
    EXPECT_EQ(produced, "Şubat ayının e-Defteri oluşturulduğu için bu ayda işlem yapılamaz.");
    EXPECT_EQ(Books() + DocumentRows(), before);
    // No number was used up.
    wrong.items.pop_back();
    EXPECT_EQ(Post(wrong), "");
    EXPECT_EQ(Sql("SELECT MAX(MAS_FISNO)::bigint, COUNT(*) FROM TBLTAVMAS"), "10|10");
}

/// Where branches keep their own books, a branch's documents are numbered by the branch, and every row is the branch's.
TEST_F(MonthOfDocuments, ABranchsDocumentsAreItsOwn)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (3, 1, 'Şube 3');
           INSERT INTO TBLKASAMAS (KSMAS_KOD, TAV_KOD, DOVIZTIPI, SUBE_KODU) VALUES ('01', '100-01-003', 0, 3);
           INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI)
           VALUES ('100-01-003', 'M', 'A', 'B', '10', 'Şube Kasası'))");
    Session().SubeliTavelmor = true;
    EXPECT_EQ(Post(salesInvoice), "");
    AddUser("SUBE3", 3);
    LoginAs("SUBE3", 3);
    Session().SubeliTavelmor = true;
    // The integration is on, and posts online unless a user's choice says otherwise.
    Session().EntegreFisKoruma = Session().EntegrasyonSecenegi = true;
    SetAccounts();
    EXPECT_EQ(Post(purchaseInvoice), "");
    EXPECT_EQ(Post(cashReceipt), "");
    EXPECT_EQ(Sql("SELECT MAS_FISNO, SUBE_KODU, FISTIP FROM TBLTAVMAS ORDER BY 1"),
              "000000000000001|0|M; 000030000000001|3|M; 000030000000002|3|T");
    EXPECT_EQ(Sql("SELECT FISNO, SUBE_KODU, COUNT(*) FROM TBLTAVFIS GROUP BY 1, 2 ORDER BY 1"),
              "000000000000001|0|3; 000030000000001|3|3; 000030000000002|3|2");
    EXPECT_EQ(Sql("SELECT TAVFISNO, SUBE_KODU, COUNT(*) FROM TBLTAVFISEK GROUP BY 1, 2 ORDER BY 1"),
              "000000000000001|0|3; 000030000000001|3|3; 000030000000002|3|2");
    // The cash is that of the branch's register.
    EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(TUTAR) FROM TBLTAVFIS WHERE FISNO = '000030000000002' AND SIRA = 2"),
              "100-01-003|1|1200");
    // The branch's invoice of the head office's number is the branch's own: its change leaves the head office's.
    EXPECT_EQ(Post(salesInvoice), "");
    EXPECT_EQ(Post(Changed(salesInvoice, {{"600-01-001", 1100}, {"391-01-001", 220}}), true), "");
    EXPECT_EQ(Sql("SELECT FISNO, SUBE_KODU, trim_scale(SUM(TUTAR)) FROM TBLTAVFIS WHERE ENTEGREFKEY = '" +
                  salesInvoice.key + "' GROUP BY 1, 2 ORDER BY 1"),
              "000000000000001|0|2400; 000030000000003|3|2640");
    // The branch's change replaces its own lines.
    EXPECT_EQ(Post(Changed(purchaseInvoice, {{"153-01-001", 400}, {"191-01-001", 80}}), true), "");
    EXPECT_EQ(Sql("SELECT FISNO, SIRA, HES_KOD, BA, trim_scale(TUTAR) FROM TBLTAVFIS WHERE ENTEGREFKEY = '" +
                  purchaseInvoice.key + "' ORDER BY 1, 2"),
              "000030000000001|1|153-01-001|1|400; 000030000000001|2|191-01-001|1|80; "
              "000030000000001|3|320-01-001|2|480");
}

/// A document of the bank whose sides differ by a kuruş is closed on the integration's rounding account of the side
/// that is short, else by the accounting parameters' rounding: a line of the rounding account, or the first line of the
/// short side raised. A larger difference than the parameters round is refused.
TEST_F(MonthOfDocuments, AKurusOfDifferenceGoesWhereTheSettingsSay)
{
    const Document creditShort = Changed(bankReceipt, {{"102-01-001", 100}, {"120-01-001", -99.99_d}});
    Document debitShort = Changed(bankReceipt, {{"102-01-001", 99.99_d}, {"120-01-001", -100}});
    debitShort.key = "11A00000BK00000002";
    struct Case {
        const char* settings;
        bool integrationAccounts;
        const char* books;
    };
    const Case cases[] = {
        {"UPDATE TBLTAVAPRM SET YUVYONTEM = 0", true,
         "1|1|102-01-001|1|100|BK1 Diğer|0|1; 1|2|120-01-001|2|99.99|BK1 Diğer|0|1; "
         "1|3|679-01-001|2|0.01|Yuvarlama farkı|0|1; "
         "2|1|102-01-001|1|99.99|BK1 Diğer|0|1; 2|2|120-01-001|2|100|BK1 Diğer|0|1; "
         "2|3|689-01-001|1|0.01|Yuvarlama farkı|0|1"},
        {"UPDATE TBLTAVAPRM SET YUVYONTEM = 0", false,
         "1|1|102-01-001|1|100|BK1 Diğer|0|1; 1|2|120-01-001|2|99.99|BK1 Diğer|0|1; "
         "1|3|679-01-001|2|0.01|Diğer Olağandışı Gelir ve Kârlar|1|0; "
         "2|1|102-01-001|1|99.99|BK1 Diğer|0|1; 2|2|120-01-001|2|100|BK1 Diğer|0|1; "
         "2|3|689-01-001|1|0.01|Diğer Olağandışı Gider ve Zararlar|1|0"},
        {"UPDATE TBLTAVAPRM SET YUVYONTEM = 1", false,
         "1|1|102-01-001|1|100|BK1 Diğer|0|1; 1|2|120-01-001|2|100|BK1 Diğer|0|1; "
         "2|1|102-01-001|1|100|BK1 Diğer|0|1; 2|2|120-01-001|2|100|BK1 Diğer|0|1"},
    };
    for (const Case& each : cases) {
        Sql("DELETE FROM TBLTAVMAS");
        Configure(each.settings);
        SetAccounts();
        if (!each.integrationAccounts)
            Integration().Ent_F.yuvarlamakodu = Integration().Ent_F.alacakyuvarlamakodu = "";
        EXPECT_EQ(Post(creditShort) + Post(debitShort), "") << each.settings;
        EXPECT_EQ(Sql(R"(SELECT FISNO::bigint, SIRA, HES_KOD, BA, trim_scale(TUTAR), ACIKLAMA, COALESCE(YEDEK6, 0),
                                (SELECT COUNT(*) FROM TBLTAVFISEK E WHERE E.TAVFISNO = F.FISNO AND E.TAVSIRA = F.SIRA)
                         FROM TBLTAVFIS F ORDER BY 1, 2)"),
                  each.books)
            << each.settings;
    }
    Document tooMuch = Changed(bankReceipt, {{"102-01-001", 100}, {"120-01-001", -99.94_d}});
    tooMuch.key = "11A00000BK00000003";
    EXPECT_EQ(Post(tooMuch), Message(14707).Format("0,06").Text());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE ENTEGREFKEY = '11A00000BK00000003'"), "0");
}

/// A transfer run again posts each document again as it stands: the books are as they were, voucher for voucher and
/// line for line, and no voucher is left empty or kept as deleted.
TEST_F(MonthOfDocuments, ATransferRunAgainLeavesTheBooksAsTheyWere)
{
    PostTheMonth();
    const QString books = Books() + DocumentRows();
    Transfer();
    EXPECT_EQ(Books() + DocumentRows(), books);
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(MAS_FISNO)::bigint, (SELECT COUNT(*) FROM SILINENKAYITLAR) FROM TBLTAVMAS"),
              "9|9|0");
}

/// Where the company gathers a day's documents into one voucher, each document's lines follow the day's others with
/// their own balancing line and document rows; a change takes its lines away and appends the new ones, and a cancel
/// leaves the others' alone, each line with its one document row.
TEST_F(MonthOfDocuments, ADaysDocumentsShareAVoucher)
{
    Configure("UPDATE TBLTAVAPRM SET GUNBAZAKTARIM = 'E'");
    SetAccounts();
    Document second = Changed(salesInvoice, {{"600-01-001", 500}, {"391-01-001", 100}});
    second.key = InvoiceKey(u'1', "SF004", "C004");
    second.number = "SF004";
    Document cash = Changed(cashReceipt, cashReceipt.items, salesInvoice.date);
    for (const Document& document : {salesInvoice, cash, second})
        EXPECT_EQ(Post(document), "");
    EXPECT_EQ(Post(Changed(salesInvoice, {{"600-01-001", 1100}, {"391-01-001", 220}}), true), "");
    EXPECT_EQ(Books(), "1|M|Müşteri borç fişi|4|600-01-001|2|500|0|0|SF004 Fatura; "
                       "1|M|Müşteri borç fişi|5|391-01-001|2|100|0|0|SF004 Fatura; "
                       "1|M|Müşteri borç fişi|6|120-01-001|1|600|0|0|Müşteri borç toplamı; "
                       "1|M|Müşteri borç fişi|7|600-01-001|2|1100|0|0|SF001 Fatura; "
                       "1|M|Müşteri borç fişi|8|391-01-001|2|220|0|0|SF001 Fatura; "
                       "1|M|Müşteri borç fişi|9|120-01-001|1|1320|0|0|Müşteri borç toplamı; "
                       "2|T|Kasa tahsil fişi|1|120-01-001|2|1200|0|0|TM001 Diğer; "
                       "2|T|Kasa tahsil fişi|2|100-01-001|1|1200|0|0|Kasa tahsil toplamı");
    EXPECT_EQ(DocumentRows("TAVFISNO::bigint = 1"),
              "1|4|Fatura|SF004|2025-03-03|Açık Hesap||0; 1|5|Fatura|SF004|2025-03-03|Açık Hesap||0; "
              "1|6|Fatura|SF004|2025-03-03|Açık Hesap||0; 1|7|Fatura|SF001|2025-03-03|Açık Hesap||0; "
              "1|8|Fatura|SF001|2025-03-03|Açık Hesap||0; 1|9|Fatura|SF001|2025-03-03|Açık Hesap||0");
    EXPECT_EQ(Sql("SELECT DISTINCT ISLEMSIRANO FROM TBLTAVFIS WHERE FISNO::bigint = 1 AND SIRA > 6"), "1");

    EXPECT_EQ(Cancel(second), "");
    EXPECT_EQ(Sql("SELECT FISNO::bigint, SIRA, ENTEGREFKEY = '" + salesInvoice.key +
                  "' FROM TBLTAVFIS WHERE FISNO::bigint = 1 ORDER BY 2"),
              "1|7|t; 1|8|t; 1|9|t");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM SILINENKAYITLAR"), "0");
    // The next document of the day joins the voucher after its last line.
    EXPECT_EQ(Post(second), "");
    EXPECT_EQ(Sql("SELECT MIN(SIRA), MAX(SIRA) FROM TBLTAVFIS WHERE ENTEGREFKEY = '" + second.key + "'"), "10|12");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK E WHERE NOT EXISTS (SELECT 1 FROM TBLTAVFIS F WHERE "
                  "E.TAVFISNO = F.FISNO AND E.TAVAY_KODU = F.AY_KODU AND E.TAVSIRA = F.SIRA)"),
              "0");
}

} // namespace
} // namespace tavelmor
