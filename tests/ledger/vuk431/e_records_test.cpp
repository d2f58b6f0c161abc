/*
 * Checks how invoices, foreign-trade records and stock cards are gathered from the books' database
 * into an `EKayitSet`, and how that set becomes a windows-1254 XML file, a workbook, an HTML page
 * and grid columns. The database tests insert rows through the fixture, gather one kind into its
 * pool and compare either the records themselves or the text made from them. The tests of the
 * file, the page and the grid fill the pools by hand and need no rows. Several tests hold a table
 * lock or an open transaction while a gathering runs, so there the order of lock, start, release
 * and wait is part of what is tested.
 */
#include "core/db/sql.h"
#include "ledger/vuk431/e_record_columns.h"
#include "ledger/vuk431/e_record_director.h"
#include "ledger/vuk431/e_record_export.h"
#include "ledger/vuk431/e_record_grid_sources.h"
#include "ledger/vuk431/e_record_page.h"
#include "ledger/vuk431/e_record_workbook.h"
#include "ledger/vuk431/e_record_xml.h"
#include "ledger/vuk431/e_record_xml_viewer.h"
#include "ledger/vuk431/invoice_records.h"
#include "ledger/vuk431/stock_records.h"
#include "platform/errors.h"
#include "platform/table/cell_format.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"
#include "ui/workbook/excel_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <atomic>
#include <thread>

namespace tavelmor {
namespace {

// The totals of every invoice of the fixture, as the file writes them.
const QString kTotals = R"(      <KDV>36</KDV>
      <OTV>1.5</OTV>
      <SatIsk>0</SatIsk>
      <MFazIsk>0</MFazIsk>
      <GenIsk1T>5</GenIsk1T>
      <GenIsk2T>0</GenIsk2T>
      <GenIsk3T>0</GenIsk3T>
      <FatAltM1>0</FatAltM1>
      <FatAltM2>0</FatAltM2>
      <BelgeToplamTutar>236</BelgeToplamTutar>
)";

// Gives each database test the same two customers, two stock cards and a filter over March 2025. A
// test adds its invoices with `Invoice`, changes rows by plain SQL where it needs something
// special, and then reads one kind back with `Gather`.
class EKayitlar : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base's set-up has to come first, because the inserts that follow already run against
        // the company it prepares.
        CompanyTest::SetUp();
        // The first customer's name holds an ampersand and angle brackets, so a text that reaches
        // the file or the page without escaping shows up. Both customers get a row in
        // TBLCASABITEK, the table that two later tests lock to hold a gathering at its documents.
        // The account 120 is the one that the voucher lines of `Invoice` are posted to.
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('120', 'M', 'Alıcılar');
               INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI)
                 VALUES ('120-01', 'Demir & Oğulları <Ltd>', '1234567890'), ('120-02', 'Kaya', '2222222222');
               INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('120-01'), ('120-02');
               INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('M1', 'Vida', 'AD'), ('M2', 'Somun', 'KG'))");
        // Both ends belong to the period: later tests expect an invoice of 31 March to be gathered
        // and one of 1 April to be left out.
        filter.StartDateTime = {2025, 3, 1};
        filter.EndDateTime = {2025, 3, 31};
    }

    /// An invoice of side 1 (sales) or 2 with its lines "stock:quantity:price", posted on a journal voucher when
    /// `voucher` is given.
    void Invoice(char side, const QString& number, const QString& account, const QString& day, const QStringList& lines,
                 const QString& voucher = {})
    {
        // Each invoice gets the same figures, KDV 36, total 236, discount 5 and F_YEDEK3 1.5,
        // whatever its lines add up to. The last one comes out as OTV, and `kTotals` is the file's
        // form of just these figures, so a change here must be made there too. The call with three
        // arguments fills its places at once, so a percent sign within a value is not taken for
        // another place.
        Sql(QString(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, CARI_ISIM, TARIH, KDV, GENELTOPLAM,
                                               GEN_ISK1T, F_YEDEK3, SIRANO)
                       VALUES ('%1', '%2', '%3', 'Fatura ünvanı', '%4', 36, 236, 5, 1.5, 7))")
                .arg(side)
                .arg(number, account, day));
        for (const QString& line : lines) {
            // A line "M1:3:10" becomes stock M1, quantity 3 and price 10. No amount is stored, so
            // the 30 that the file shows is worked out on the way from these two figures.
            const QStringList parts = line.split(':');
            // A line belongs to its invoice by three values together: the number in FISNO, the
            // side, and the account in STHAR_ACIKLAMA. A test that moves an invoice to another
            // account therefore has to change the lines as well.
            Sql(QString(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF)
                           VALUES ('%1', '%2', '%3', '%4', %5, %6))")
                    .arg(parts[0], number)
                    .arg(side)
                    .arg(account, parts[1], parts[2]));
        }
        // Without a voucher the invoice has no journal rows at all, which is a case of its own: it
        // is still gathered, with an empty journal date and number.
        if (!voucher.isEmpty()) {
            // The voucher line points back to the invoice by ENTEGREFKEY: "01", the side, the
            // number padded to 15 places and the account. For sale A0001 that is "011", "A0001"
            // with ten blanks, then "120-01"; without the padding the key would not have the
            // account at its place. Year and month are fixed at March 2025 whatever `day` says, so
            // a voucher of another month must be inserted by the test itself.
            Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '%1');
                           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, ENTEGREFKEY)
                           VALUES (2025, 3, '%1', 1, '120', '%2', '01%3' || RPAD('%4', 15) || '%5'))")
                    .arg(voucher, day)
                    .arg(side)
                    .arg(number, account));
        }
    }

    /// A bank account with its number NO-<account>, IBAN TR-<account>, bank and branch (their codes are their names).
    void BankAccount(const QString& account, const QString& bank, const QString& branch)
    {
        // Two accounts may share a bank or a branch, so a bank or branch that is already there is
        // passed over. The account row has no such clause, as each account is meant to be added
        // once.
        Sql(QString(R"(INSERT INTO TBLBNKSABIT (KOVBANKAKODU, BANKAADI) VALUES ('%2', '%2') ON CONFLICT DO NOTHING;
                       INSERT INTO TBLBNKSUBESABIT (KOVBANKAKODU, KOVSUBEKODU, SUBEADI) VALUES ('%2', '%3', '%3')
                         ON CONFLICT DO NOTHING;
                       INSERT INTO TBLBNKHESSABIT (KOVHESKODU, BANKAHESNO, IBANNO, KOVBANKAKODU, KOVSUBEKODU)
                         VALUES ('%1', 'NO-%1', 'TR-%1', '%2', '%3'))")
                .arg(account, bank, branch));
    }

    // Reads one kind into the pool of that kind and leaves the number of ranges to the default of
    // `GatherInvoices`; tests that want the period read in one piece call that function themselves
    // with 1. It uses `filter` as it stands at the call, so a test may change the rows between two
    // calls and compare the results.
    EKayitSet Gather(TVUK431DetayKayitTipi kind)
    {
        EKayitSet records;
        GatherInvoices(filter, kind, records.pools[kind]);
        return records;
    }

    // Holds the period only. The kind is handed over separately in each call, so one filter serves
    // sales, purchases, imports, exports and stock alike.
    TVUK431FilterData filter;
};

// One invoice of two lines must give two `Fatura` elements, each with the whole head and the whole
// totals around its own line. Both lines come to 30, 3 times 10 and 1.5 times 20, so it is the
// product, quantity and unit that tell them apart.
TEST_F(EKayitlar, SalesOfMarchGiveOneFlatRecordPerLineInWindows1254)
{
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:3:10", "M2:1.5:20"}, "000000000000011");
    // The extension row overrules the invoice: the document's date is 4 March instead of 5 March,
    // and series and number come from FTSERI_NO and FTFIS_NO instead of A0001. The journal date
    // stays at 5 March, since that comes from the voucher.
    Sql(R"(INSERT INTO TBLFATUIRSEK (FTIRSIP, FATIRS_NO, CARI_KODU, FTSERI_NO, FTFIS_NO, MALCINS, D_YEDEK1)
           VALUES ('1', 'A0001', '120-01', 'ABC', '2025000000123', 'Hırdavat', '2025-03-04'))");
    // These two must not appear: A0002 is one day past the period, and B0001 is a purchase on a
    // day within it. The comparison of the complete text below would show either of them.
    Invoice('1', "A0002", "120-02", "2025-04-01", {"M1:1:1"});
    Invoice('2', "B0001", "120-01", "2025-03-05", {"M1:1:1"});

    const EKayitSet records = Gather(vuk431detSatisFat);
    const QString head = R"(    <Fatura>
      <YevmiyeTarih>05.03.2025</YevmiyeTarih>
      <YevmiyeNo>000000000000011</YevmiyeNo>
      <BelgeTarih>04.03.2025</BelgeTarih>
      <BelgeSeriNo>ABC</BelgeSeriNo>
      <BelgeSiraNo>2025000000123</BelgeSiraNo>
      <CariKod>120-01</CariKod>
      <CariUnvan>Fatura ünvanı</CariUnvan>
      <CariSoyad>Fatura ünvanı</CariSoyad>
      <CariVergiTCKNo>1234567890</CariVergiTCKNo>
)";
    const QString totals = kTotals + "    </Fatura>\n";
    const QString xml = VUK431XmlText(records, vuk431eptSatisFat);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n<EKayitlar>\n  <SatisFaturalari>\n" + head +
                       R"(      <UrunKodu>M1</UrunKodu>
      <UrunAd>Vida</UrunAd>
      <MalCins>Hırdavat</MalCins>
      <MalMiktar>3</MalMiktar>
      <OlcuBrm>AD</OlcuBrm>
      <MalTutar>30</MalTutar>
)" + totals + head + R"(      <UrunKodu>M2</UrunKodu>
      <UrunAd>Somun</UrunAd>
      <MalCins>Hırdavat</MalCins>
      <MalMiktar>1.5</MalMiktar>
      <OlcuBrm>KG</OlcuBrm>
      <MalTutar>30</MalTutar>
)" + totals + "  </SatisFaturalari>\n</EKayitlar>\n");

    // The text itself holds Unicode; only the bytes are windows-1254, where the dotless i is 0xFD.
    // Decoding the bytes must give the same text back, so nothing was lost or replaced on the way.
    const QByteArray bytes = VUK431XmlBytes(xml);
    EXPECT_TRUE(bytes.contains("<MalCins>H\xFDrdavat</MalCins>"));
    EXPECT_EQ(DecodeWindows1254(bytes), xml);
}

// The journal is looked up for an invoice but is no condition for it. With no voucher there is one
// document, with two vouchers there are two, and each of these carries the full list of lines
// rather than a share of it.
TEST_F(EKayitlar, AnInvoiceWithoutVoucherIsSelectedAndOneOnTwoVouchersGivesTwoDocuments)
{
    Invoice('2', "B0001", "120-01", "2025-03-10", {"M1:1:1"});
    Invoice('2', "B0002", "120-01", "2025-03-10", {"M1:2:4", "M2:1:1"}, "000000000000020");
    // A second voucher for B0002, written by hand because `Invoice` adds just one. Its key starts
    // with "012", as the invoice is of side 2, and its date is a day later than that of the first
    // voucher, so the two documents differ in both journal date and number.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000021');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, ENTEGREFKEY)
           VALUES (2025, 3, '000000000000021', 1, '120', '2025-03-11', '012' || RPAD('B0002', 15) || '120-01'))");

    const EKayitSet records = Gather(vuk431detAlisFat);
    const EKayitPool& pool = records.pools.at(vuk431detAlisFat);
    QStringList documents;
    for (const TVUKEKayitBelgeMas& document : pool.documents)
        documents << document.BelgeKey() + " " + QString::number(document.BelgeTraList.size());
    // Each entry is the document's key followed by its number of lines. The key joins document
    // date, number, account, journal date and journal number, so B0001 ends in two separators with
    // nothing after them, and the two documents of B0002 differ in the last two parts alone.
    EXPECT_EQ(documents.join("; "),
              "10.03.2025&B0001&120-01&& 1; 10.03.2025&B0002&120-01&10.03.2025&000000000000020 2; "
              "10.03.2025&B0002&120-01&11.03.2025&000000000000021 2");
    // With no extension row to give a number, the invoice's own number stands in the document, and
    // the series is not split off from it here. The missing journal date is written as an empty
    // element, not left out.
    EXPECT_EQ(pool.documents[0].BelgeSiraNo, "B0001");
    EXPECT_TRUE(VUK431XmlText(records, vuk431eptAlisFat).contains("<YevmiyeTarih/>"));

    // An invoice that names no party is the account's.
    Sql("UPDATE TBLFATUIRS SET CARI_ISIM = NULL WHERE FATIRS_NO = 'B0001'");
    // The fallback is the name on the customer's card, while the other tests see the name that
    // `Invoice` puts on the invoice itself. The rows are gathered anew for this, as the earlier
    // `records` keep what they read.
    EXPECT_EQ(Gather(vuk431detAlisFat).pools.at(vuk431detAlisFat).documents[0].CariUnvan, "Demir & Oğulları <Ltd>");
}

TEST_F(EKayitlar, AReversalAndTheNewPostingAreDocumentsAsAreVouchersWhoseLinesNameNoPosting)
{
    // Neither invoice is given a voucher here, because the statement further down writes the
    // journal rows with their posting columns, which `Invoice` leaves empty.
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:1:1"});
    Invoice('1', "A0002", "120-01", "2025-03-06", {"M1:2:1"});
    // A0001 was posted on …011 in two lines, reversed on …012 and posted anew on …013, which was then copied into
    // April with its lines' posting. A0002's lines name no posting: its voucher and the voucher's copy are both its.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000011'),
             (2025, 3, '000000000000012'), (2025, 3, '000000000000013'), (2025, 4, '000000000000014'),
             (2025, 3, '000000000000021'), (2025, 4, '000000000000022');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, ENTEGREFKEY, GUID, ISLEMSIRANO, KAYITSEKLI)
           SELECT 2025, M, F, S, '120', CAST(D AS DATE), '011' || RPAD(N, 15) || '120-01', G, I, K
             FROM (VALUES (3, '000000000000011', 1, '2025-03-05', 'A0001', 'G1', 1, 'D'),
                          (3, '000000000000011', 2, '2025-03-05', 'A0001', 'G1', 1, 'D'),
                          (3, '000000000000012', 1, '2025-03-20', 'A0001', 'G1', 2, 'T'),
                          (3, '000000000000013', 1, '2025-03-20', 'A0001', 'G1', 2, 'D'),
                          (4, '000000000000014', 1, '2025-04-02', 'A0001', 'G1', 2, 'D'),
                          (3, '000000000000021', 1, '2025-03-06', 'A0002', NULL, NULL, NULL),
                          (4, '000000000000022', 1, '2025-04-02', 'A0002', NULL, NULL, NULL)) V (M, F, S, D, N, G, I, K))");

    const EKayitSet records = Gather(vuk431detSatisFat);
    QStringList journals;
    for (const TVUKEKayitBelgeMas& document : records.pools.at(vuk431detSatisFat).documents)
        journals << document.KovFatirsNo + " " + document.YevmiyeNo.right(2) + " " + DateText(document.YevmiyeTarih);
    // The two lines of 11 give one document. Voucher 14 is missing because its line has the same
    // GUID, ISLEMSIRANO and KAYITSEKLI as that of 13, while 12 stays because its KAYITSEKLI is T
    // and not D. Without those columns nothing marks 22 as a copy, so it is listed, and its date
    // of 2 April shows that the period applies to the invoice and not to the voucher.
    EXPECT_EQ(
        journals.join("; "),
        "A0001 11 05.03.2025; A0001 12 20.03.2025; A0001 13 20.03.2025; A0002 21 06.03.2025; A0002 22 02.04.2025");
    // The same five vouchers must reach the file in the same order. Each invoice has one line, so
    // each document writes its journal number exactly once, and the pattern keeps the last two of
    // its fifteen digits.
    const QString xml = VUK431XmlText(records, vuk431eptSatisFat);
    QStringList written;
    for (const QRegularExpressionMatch& match : QRegularExpression("<YevmiyeNo>\\d{13}(\\d\\d)<").globalMatch(xml))
        written << match.captured(1);
    EXPECT_EQ(written.join(' '), "11 12 13 21 22");
}

TEST_F(EKayitlar, ThePeriodReadInRangesOfDatesGivesTheRecordsOfOneRead)
{
    // Documents over the month, one dated by its extension before the period and one after it, two on one day, and
    // one invoice on two vouchers; a document whose date falls in another range than its invoice's keeps its lines,
    // and an invoice of two extensions, each dated in a range of its own, is one document, dated by the first kept.
    for (int day = 1; day <= 31; day += 3)
        Invoice('1', QString("C%1").arg(day, 4, 10, QChar('0')), day % 2 ? "120-01" : "120-02",
                QString("2025-03-%1").arg(day, 2, 10, QChar('0')), {"M2:1:1", "M1:2:3"},
                QString("0000000000001%1").arg(day, 2, 10, QChar('0')));
    // The loop above gives eleven invoices, C0001 to C0031 in steps of three days, on alternating
    // accounts. This one shares its day with C0010 but has the other account and no voucher, so
    // the order within one day is covered too.
    Invoice('1', "C0100", "120-01", "2025-03-10", {"M1:1:1"});
    // C0028 is dated back to 20 February and C0001 forward to 15 April, while both invoices lie in
    // March, so they stay selected and only change their place in the order. C0019 has two
    // extension rows, 5 and 26 March. C0016 gets a second voucher, which makes a second document
    // of it.
    Sql(R"(INSERT INTO TBLFATUIRSEK (FTIRSIP, FATIRS_NO, CARI_KODU, D_YEDEK1, MALCINS)
             VALUES ('1', 'C0028', '120-02', '2025-02-20', 'Önce'), ('1', 'C0001', '120-01', '2025-04-15', 'Sonra'),
                    ('1', 'C0019', '120-01', '2025-03-05', 'İki'), ('1', 'C0019', '120-01', '2025-03-26', 'İki');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000200');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, ENTEGREFKEY)
             VALUES (2025, 3, '000000000000200', 1, '120', '2025-03-02', '011' || RPAD('C0016', 15) || '120-02'))");

    EKayitSet whole;
    // The last argument asks for the whole period as one range. This is the yardstick for the
    // reading in several ranges below, which must not differ from it in any way.
    GatherInvoices(filter, vuk431detSatisFat, whole.pools[vuk431detSatisFat], 1);
    const EKayitSet inRanges = Gather(vuk431detSatisFat);
    QStringList documents;
    for (const TVUKEKayitBelgeMas& document : inRanges.pools.at(vuk431detSatisFat).documents)
        documents << document.KovFatirsNo + " " + document.BelgeTarih.toString("dd.MM") + " " +
                         QString::number(document.BelgeTraList.size());
    // Documents are ordered by their own date, not by the invoice's: C0028 comes first and C0001
    // last. C0019 stands at 5 March, the earlier of its two extensions, and is listed once. Twelve
    // invoices give thirteen documents because C0016 is on two vouchers, and each document has its
    // full number of lines.
    EXPECT_EQ(documents.join("; "), "C0028 20.02 2; C0004 04.03 2; C0019 05.03 2; C0007 07.03 2; C0010 10.03 2; "
                                    "C0100 10.03 1; C0013 13.03 2; C0016 16.03 2; C0016 16.03 2; C0022 22.03 2; "
                                    "C0025 25.03 2; C0031 31.03 2; C0001 15.04 2");
    // Comparing the complete texts covers the fields that the list above leaves out, such as
    // journal numbers, names and amounts, and the order of the lines within a document.
    EXPECT_EQ(VUK431XmlText(inRanges, vuk431eptSatisFat), VUK431XmlText(whole, vuk431eptSatisFat));
    EXPECT_TRUE(VUK431XmlText(inRanges, vuk431eptSatisFat).contains("<MalCins>Önce</MalCins>"));
}

/// A caller that gathers within its own transaction gets what that transaction sees, written but not yet committed,
/// in every range of the period: readers beside it could not see those rows.
TEST_F(EKayitlar, WithinACallersTransactionEveryRangeSeesItsRows)
{
    // D0001 is there before the transaction opens, so a reader outside it would find this invoice,
    // but with the old total of 236. The change of that total below tells the two views apart.
    Invoice('1', "D0001", "120-01", "2025-03-02", {"M1:1:1"});
    // Stays open until the test ends and is not committed by it, so what is written next can be
    // seen from within this transaction alone.
    Transaction outer;
    // D0002 lies near the end of the month and D0001 near its start, which keeps the two far apart
    // when the period is divided. The invoice and its line are both new and uncommitted, and the
    // update changes a row that was already committed.
    Execute(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, GENELTOPLAM)
                 VALUES ('1', 'D0002', '120-02', '2025-03-28', 36, 236);
               INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF)
                 VALUES ('M2', 'D0002', '1', '120-02', 2, 5);
               UPDATE TBLFATUIRS SET GENELTOPLAM = 118 WHERE FATIRS_NO = 'D0001')");
    const EKayitSet records = Gather(vuk431detSatisFat);
    QStringList documents;
    for (const TVUKEKayitBelgeMas& document : records.pools.at(vuk431detSatisFat).documents)
        documents << document.KovFatirsNo + " " + QString::number(document.BelgeTraList.size());
    // Each invoice has its one line, so documents and lines were both read from within the
    // transaction, and the total of 118 shows the changed row of D0001 instead of its committed
    // state.
    EXPECT_EQ(documents.join("; "), "D0001 1; D0002 1");
    EXPECT_TRUE(VUK431XmlText(records, vuk431eptSatisFat).contains("<BelgeToplamTutar>118<"));
}

/// Another station moves an invoice to another account while the period is read in one range: the lines and the
/// documents are read on one snapshot, and the invoice is read as it stood, instead of its lines being read for the
/// one account and its document for the other, so that it meets none of them and is left out.
TEST_F(EKayitlar, AnInvoiceChangedWhileThePeriodIsReadInOneRangeIsReadAsItStood)
{
    Invoice('1', "E0001", "120-01", "2025-03-05", {"M1:1:1"});
    // This thread plays the station that changes the invoice, and the gathering runs beside it.
    // The lock and the change belong to one transaction, so the commit lets the reader go on and
    // makes the change visible at the same moment.
    Transaction other;
    // The documents' statement alone reads the accounts' extension, and waits for it.
    Execute("LOCK TABLE TBLCASABITEK IN ACCESS EXCLUSIVE MODE");
    // Invoice and line move to the other account together, as the account is part of what joins
    // them. A reader that took the lines before the commit and the document after it would find no
    // match.
    Execute(R"(UPDATE TBLFATUIRS SET CARI_KODU = '120-02' WHERE FATIRS_NO = 'E0001';
               UPDATE TBLSTHAR SET STHAR_ACIKLAMA = '120-02' WHERE FISNO = 'E0001')");
    EKayitSet records;
    OtherStation gathering(database,
                           [&] { GatherInvoices(filter, vuk431detSatisFat, records.pools[vuk431detSatisFat], 1); });
    // Makes sure that the gathering had reached the lock before the commit. Had it finished
    // earlier, the test would pass without having had any change during the reading.
    EXPECT_TRUE(gathering.Waited());
    other.Commit();
    // `Finish` is called before `records` is looked at, because the gathering fills that set by
    // reference from its own side. The empty text means that it ended without an error.
    EXPECT_EQ(gathering.Finish(), "");
    QStringList documents;
    for (const TVUKEKayitBelgeMas& document : records.pools.at(vuk431detSatisFat).documents)
        documents << document.KovFatirsNo + " " + document.KovCariKod + " " +
                         QString::number(document.BelgeTraList.size());
    EXPECT_EQ(documents.join("; "), "E0001 120-01 1");
}

/// Another station saves a general restriction of the invoices while the sales and the purchases are gathered: each
/// kind reads the restrictions as they stood when the gathering began, where the sales, read before the save, kept
/// the excluded customer's invoice and the purchases, read after it, left his out.
TEST_F(EKayitlar, ARestrictionSavedDuringAGatheringIsOneForAllItsKinds)
{
    // Each side gets one invoice of each customer, so a restriction on 120-02 would take exactly
    // one number from the sales and one from the purchases.
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:1:1"});
    Invoice('1', "A0002", "120-02", "2025-03-06", {"M1:1:1"});
    Invoice('2', "B0001", "120-01", "2025-03-05", {"M1:1:1"});
    Invoice('2', "B0002", "120-02", "2025-03-06", {"M1:1:1"});
    const QList<ReportField> fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS");
    // The restriction is built from the frame's own field list and names customer 120-02. What
    // goes into the database is its complete state as `FullData` gives it, not a condition in SQL.
    const ViewFilter excluded{
        .fields = fields,
        .lines = {
            {.field = FieldCalled(fields, "CARI_KODU"), .comparison = FilterOperator::Equal, .value1 = "120-02"}}};
    Transaction other;
    // The sales' documents alone read the accounts' extension by then, and wait for it.
    Execute("LOCK TABLE TBLCASABITEK IN ACCESS EXCLUSIVE MODE");
    // The restriction goes into GENELKISIT, which stands for both directions, and is part of the
    // same open transaction as the lock. It can be seen by others only after the commit, when the
    // gathering has already started.
    Execute("INSERT INTO TBLVUK431PRM (ISLETME_KODU, KAYITTIPI, GENELKISIT) VALUES (session_unit(), 0, :state)",
            {{"state", excluded.FullData()}});
    EKayitSet records;
    // `vuk431detNone` names no kind of its own: the one call fills the pools of the sales and of
    // the purchases, which are both read below.
    OtherStation gathering(database, [&] { ProcessKind(filter, vuk431detNone, records); });
    EXPECT_TRUE(gathering.Waited());
    other.Commit();
    EXPECT_EQ(gathering.Finish(), "");
    QStringList numbers;
    for (const TVUK431DetayKayitTipi kind : {vuk431detSatisFat, vuk431detAlisFat}) {
        for (const TVUKEKayitBelgeMas& document : records.pools.at(kind).documents)
            numbers << document.KovFatirsNo;
    }
    // Both invoices of 120-02 are there. If each kind looked up the restriction for itself, the
    // purchases would be read after the commit and B0002 would be missing; if it had been seen
    // from the start, A0002 would be missing as well.
    EXPECT_EQ(numbers.join(','), "A0001,A0002,B0001,B0002");
}

TEST_F(EKayitlar, TheStoredRestrictionIsMadeAnewFromTheFrameState)
{
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:1:1"});
    Invoice('1', "A0002", "120-02", "2025-03-06", {"M1:1:1"});
    const QList<ReportField> fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS");
    const ViewFilter excluded{
        .fields = fields,
        .lines = {
            {.field = FieldCalled(fields, "CARI_KODU"), .comparison = FilterOperator::Equal, .value1 = "120-02"}}};
    // Gathers anew at each call, so every check below sees the restriction as it is stored at that
    // moment and nothing kept from the call before.
    const auto numbers = [&] {
        QStringList found;
        const EKayitSet records = Gather(vuk431detSatisFat);
        for (const TVUKEKayitBelgeMas& document : records.pools.at(vuk431detSatisFat).documents)
            found << document.KovFatirsNo;
        return found.join(',');
    };
    // The sales direction excludes for itself only; a purchase restriction leaves sales alone.
    Sql("INSERT INTO TBLVUK431PRM (ISLETME_KODU, KAYITTIPI, KISIT2) VALUES (session_unit(), 0, '" +
        excluded.FullData().replace("'", "''") + "')");
    // KISIT2 belongs to the purchases, so both sales remain. The state was put into the statement
    // as a literal, which is why its single quotes were doubled.
    EXPECT_EQ(numbers(), "A0001,A0002");
    // Copies the very same state into the column of the sales. Now A0002 goes, which shows that
    // the text was good all along and that only the column decides which direction it applies to.
    Sql("UPDATE TBLVUK431PRM SET KISIT1 = KISIT2");
    EXPECT_EQ(numbers(), "A0001");
    // A stored text that is SQL without the frame's choices adds nothing.
    Sql("UPDATE TBLVUK431PRM SET KISIT1 = NULL, GENELKISIT = '1=1) OR (1=1'");
    // KISIT1 was emptied in the same statement, so the general text is the only restriction left
    // and both numbers are back. The text cannot be read as a state of the frame, and it must
    // neither narrow the selection nor make the gathering fail.
    EXPECT_EQ(numbers(), "A0001,A0002");
}

TEST_F(EKayitlar, KindsAreGatheredOnThreadsOfTheirOwnWhileTheHostIsToldThatOneRuns)
{
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:1:1", "M2:1:1"});
    Invoice('2', "B0001", "120-01", "2025-03-05", {"M1:1:1"});
    // Held by a pointer so that the test can end the object's life before its last check: the host
    // is told that a worker runs for as long as this object exists, not just while its threads
    // work.
    auto run =
        std::make_unique<EKayitGathering>(filter, QList<TVUK431DetayKayitTipi>{vuk431detSatisFat, vuk431detAlisFat,
                                                                               vuk431detIthalat, vuk431detUretimGirdi});
    EKayitGathering& gathering = *run;
    {
        // A lock on the movements holds the threads, so that they are seen running.
        AdminConnection holder(database.Settings());
        // The lock is taken on a connection of its own, before the start, so that the gathering
        // cannot get past the stock movements. It has to be given up again before `Wait`, which
        // would otherwise wait for threads that cannot go on.
        holder.Execute("BEGIN; LOCK TABLE deneme.TBLSTHAR IN ACCESS EXCLUSIVE MODE");
        gathering.Start();
        EXPECT_TRUE(VUK431ThreadsRunning());
        // Gives the threads time to reach the lock. Without the lock, so few rows would most
        // likely be read by then, and the check that follows would say nothing.
        QThread::msleep(200);
        EXPECT_FALSE(gathering.Finished());
        holder.Execute("ROLLBACK");
    }
    gathering.Wait();
    // The kinds have ended, and their records are not taken yet: the host still hears that a worker runs.
    EXPECT_TRUE(VUK431ThreadsRunning());
    // The two sales lines and the one purchase line end up in separate pools. The imports are
    // empty because no invoice here has a file number, and a kind that found nothing still has a
    // pool to ask.
    EXPECT_EQ(gathering.Records().Pool(vuk431detSatisFat)->LineCount(), 2);
    EXPECT_EQ(gathering.Records().Pool(vuk431detAlisFat)->LineCount(), 1);
    EXPECT_EQ(gathering.Records().Pool(vuk431detIthalat)->LineCount(), 0);
    EXPECT_EQ(gathering.Records().Pool(vuk431detUretimGirdi)->stocks.size(), 0u);
    EXPECT_TRUE(gathering.Errors.isEmpty());
    // Destroying the run is what makes the host's question answer no, as the check before it still
    // found a worker after `Wait`.
    run.reset();
    EXPECT_FALSE(VUK431ThreadsRunning());
}

// A stop ends the kinds' statements, those of the ranges read beside the invoices' worker among them, rather than
// waiting for them: here they wait for a lock that is held far longer than a stop may take.
TEST_F(EKayitlar, StoppingARunStopsItsKindsStatementsAndDropsWhatTheyGathered)
{
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:1:1"});
    EKayitGathering gathering(filter, {vuk431detSatisFat, vuk431detStok});
    // Declared before the thread that uses it, and left alone by this thread once that one has
    // started, until it is joined.
    AdminConnection holder(database.Settings());
    holder.Execute("BEGIN; LOCK TABLE deneme.TBLSTHAR IN ACCESS EXCLUSIVE MODE");
    gathering.Start();
    // Shared by the two threads, hence atomic: it tells the releasing thread that the stop has
    // returned and that it need not hold the lock any longer.
    std::atomic<bool> stopped = false;
    // Gives the lock up after about ten seconds at the latest. A stop that merely waited for its
    // statements would then return in the end and fail on the measured time, instead of leaving
    // the test hanging for good.
    std::thread release([&holder, &stopped] {
        for (int waited = 0; waited < 10'000 && !stopped; waited += 10)
            QThread::msleep(10);
        holder.Execute("ROLLBACK");
    });
    QThread::msleep(200);
    EXPECT_FALSE(gathering.Finished());
    QElapsedTimer clock;
    clock.start();
    gathering.Stop();
    // One second is far below the ten for which the lock is held, so a stop this quick cannot have
    // come from the lock being released.
    EXPECT_LT(clock.elapsed(), 1000);
    // Set before the join, which would otherwise last until the ten seconds are over.
    stopped = true;
    release.join();
    EXPECT_FALSE(VUK431ThreadsRunning());
    EXPECT_TRUE(gathering.Stopped());
    // A0001 would have been found if the gathering had gone on. After a stop the pool can still be
    // asked for, but it is empty rather than half filled.
    EXPECT_EQ(gathering.Records().Pool(vuk431detSatisFat)->documents.size(), 0u);
}

// The server ends every connection of the books at a moment of a gathering of several kinds, each on its thread and
// the invoices also in ranges beside it: each kind ends with its records or with the cause in the program's words,
// and no worker is left running.
TEST_F(EKayitlar, KindsCutOffByTheServerAtAnyMomentSayWhyAndLeaveNoWorker)
{
    // Six sales of two lines give 12 lines and six purchases of one line give 6, the counts
    // checked below. The two sides lie on 5 and 20 March, so there is something to read in both
    // halves of the month.
    for (int number = 1; number <= 6; ++number) {
        Invoice('1', QString("A%1").arg(number, 4, 10, QChar('0')), "120-01", "2025-03-05", {"M1:1:1", "M2:1:1"});
        Invoice('2', QString("B%1").arg(number, 4, 10, QChar('0')), "120-01", "2025-03-20", {"M1:1:1"});
    }
    const QList<TVUK431DetayKayitTipi> kinds{vuk431detSatisFat, vuk431detAlisFat, vuk431detStok};
    // One complete run, made to be repeated: it returns normally when the records are whole and
    // throws when they are not. That gives the helpers that cut it off one single way to learn how
    // it ended.
    const auto gather = [&] {
        // The inner function is there for its scope. The gathering is destroyed when it returns,
        // and only after that may the check for running threads expect none.
        const auto outcome = [&] {
            EKayitGathering gathering(filter, kinds);
            gathering.Start();
            gathering.Wait();
            if (!gathering.Errors.isEmpty())
                return gathering.Errors.first().text;
            // Missing lines without any error are a failure too. A kind that was cut off and kept
            // quiet about it would otherwise pass for a success with fewer records.
            if (gathering.Records().Pool(vuk431detSatisFat)->LineCount() != 12 ||
                gathering.Records().Pool(vuk431detAlisFat)->LineCount() != 6)
                return QString("kayıtlar eksik");
            return QString();
        }();
        EXPECT_FALSE(VUK431ThreadsRunning());
        // The text of the first error is passed on as an exception, so that the check of the ended
        // run can judge the words a user would get to read.
        if (!outcome.isEmpty())
            throw Exception(outcome);
    };
    // The delays are taken from the gathering itself, so the cuts fall at different points of a
    // run instead of at fixed times that a faster or slower machine would miss.
    const QList<int> moments = MomentsOfRun(gather);
    for (const int delay : moments) {
        const EndedRun ended = EndRunAt(database, RunEnd::LostServer, delay, gather);
        EXPECT_EQ(UnsoundEnd(RunEnd::LostServer, ended), "") << delay << " ms";
    }
    // A last run after the many lost connections. Its end comes so late that the gathering is
    // through before it, and "done" shows that the connections work again and the records are
    // complete.
    EXPECT_EQ(EndRunAt(database, RunEnd::Stop, 2000, gather).outcome, "done");
}

/// A kind that the server refuses says so in the gathering's words, the server's own, which name the column that is
/// gone, in the details; the gathering's own refusal is told with its cause, and so is one of a kind's threads.
TEST_F(EKayitlar, AFailureOfAKindNamesItsCause)
{
    // Takes a column away from the view that the gathering reads, so the failure comes from the
    // server in the middle of the work and not from a check made beforehand.
    Sql("ALTER VIEW STSABIT RENAME COLUMN OLCU_BR1 TO OLCU_X");
    EKayitSet records;
    try {
        ProcessKind(filter, vuk431detSatisFat, records);
        // Reached only if nothing was thrown. Without it, a gathering that passed over the missing
        // column in silence would skip the checks in the handler and the test would succeed.
        ADD_FAILURE() << "gathered";
    } catch (const Exception& error) {
        // The message is the program's own sentence, and the cause is kept apart in the details.
        // The server folds names without quotes to lower case, which is why the column is looked
        // for as olcu_br1.
        EXPECT_EQ(error.Message, "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı.");
        EXPECT_TRUE(error.Details.startsWith("Hata Detayı : ")) << error.Details.toStdString();
        EXPECT_TRUE(error.Details.contains("olcu_br1")) << error.Details.toStdString();
    }
    // The same failure once more, now on a thread of the run. It cannot be thrown at the caller
    // there, so it is kept in `Errors` under its kind, with message and details still separate.
    EKayitGathering gathering(filter, {vuk431detSatisFat});
    gathering.Start();
    gathering.Wait();
    // Stops the test here if there is no entry, since the lines below read it as though it were
    // present.
    ASSERT_TRUE(gathering.Errors.contains(vuk431detSatisFat));
    EXPECT_EQ(gathering.Errors[vuk431detSatisFat].text, "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı.");
    EXPECT_TRUE(gathering.Errors[vuk431detSatisFat].details.contains("olcu_br1"));
}

TEST_F(EKayitlar, ImportsTakeTheBankOfTheirOwnFilesPaymentAndTheJournalOfItsExpenseVoucher)
{
    // Two accounts at two banks, so that the name of the bank shows which file's payment was
    // taken.
    BankAccount("H1", "Ziraat", "Merkez");
    BankAccount("H2", "Garanti", "Liman");
    // What decides whether an invoice is an import is set further down: B0001 and B0002 get the
    // files I1 and I2, B0003 gets an empty file number, and A0001 has a file but is a sale. Two
    // documents must be left.
    Invoice('2', "B0001", "120-01", "2025-03-05", {"M1:3:10", "M2:2:5"});
    Invoice('2', "B0002", "120-02", "2025-03-07", {"M1:1:4"});
    Invoice('2', "B0003", "120-01", "2025-03-08", {"M1:1:1"});
    Invoice('1', "A0001", "120-01", "2025-03-08", {"M1:1:1"});
    // I1 has payments from both H1 and H2, and the first of them is expected. Customs details are
    // given for line M1 of B0001 alone, tied to it by the line's INCKEYNO. The two expense
    // vouchers differ in EXEXPENSETYPE, 1 and 2, and only the first type leads to a journal
    // voucher.
    Sql(R"(UPDATE TBLFATUIRS SET EXPORTREFNO = 'I1', TOPLAM_MIK = 5 WHERE FATIRS_NO = 'B0001';
           UPDATE TBLFATUIRS SET EXPORTREFNO = 'I2' WHERE FATIRS_NO = 'B0002';
           UPDATE TBLFATUIRS SET EXPORTREFNO = '' WHERE FATIRS_NO = 'B0003';
           UPDATE TBLFATUIRS SET EXPORTREFNO = 'E1' WHERE FATIRS_NO = 'A0001';
           UPDATE TBLCASABIT SET ULKE_KODU = 'DE' WHERE CARI_KOD = '120-01';
           INSERT INTO TBLITHODEMETRA (DOSYANO, HESAP_KODU) VALUES ('I2', 'H2'), ('I1', 'H1'), ('I1', 'H2');
           INSERT INTO TBLITHGUMRUKBEYANNAME (DOSYANO, GUMRUK_KODU, GB_TARIHI, GB_NUMARA)
             VALUES ('I1', '340100', '2025-03-03', '25340100IM000123');
           INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, STHAR_GTIP, BRUTKG, NETKG)
             SELECT '1', INCKEYNO, '7318.15', 12.5, 11 FROM TBLSTHAR WHERE FISNO = 'B0001' AND STOK_KODU = 'M1';
           INSERT INTO TBLDEKOTRA (EXPORTREFNO, KOD, EXEXPENSETYPE, ENTEGREFKEY)
             VALUES ('I1', '120-01', 1, 'DK-I1'), ('I2', '120-02', 2, 'DK-I2');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000021'), (2025, 3, '000000000000022'),
             (2025, 4, '000000000000023');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, ENTEGREFKEY, GUID)
             VALUES (2025, 3, '000000000000021', 1, '120', '2025-03-06', 'DK-I1', 'G1'),
                    (2025, 3, '000000000000022', 1, '120', '2025-03-07', 'DK-I2', 'G2'),
                    (2025, 4, '000000000000023', 1, '120', '2025-04-01', 'DK-I1', 'G1'))");

    // The expense voucher copied into April, with its lines' posting, lists the import once.
    const EKayitSet records = Gather(vuk431detIthalat);
    const auto& documents = records.Pool(vuk431detIthalat)->documents;
    // Checked with an assertion that ends the test, as the documents are then read by their index.
    // Two also means that the April copy of voucher 21, which shares GUID G1 with it, did not make
    // a third.
    ASSERT_EQ(documents.size(), 2u);
    const TVUKEKayitBelgeMas& first = documents[0];
    // Gathers the fields that come from several tables into one text: the journal from the expense
    // voucher, the country from the customer's card, customs data and bank from the file. The
    // journal date is 6 March, that of the voucher, not 1 April, that of its copy.
    EXPECT_EQ(
        QStringList({first.KovFatirsNo, first.YevmiyeNo, DateText(first.YevmiyeTarih), first.UlkeKodu, first.UlkeAd,
                     first.GumrukIdare, DateText(first.GumrukBeyanTescilTar), first.GumrukBeyanTescilNo,
                     DateText(first.FiiliTarih), first.Banka, first.Sube, first.Hesap, first.Iban})
            .join('|'),
        "B0001|000000000000021|06.03.2025|DE|Almanya|340100|03.03.2025|25340100IM000123|05.03.2025|Ziraat|"
        "Merkez|NO-H1|TR-H1");
    // This is the invoice's TOPLAM_MIK, set to 5 above, which is also the sum of the lines' 3 and
    // 2.
    EXPECT_EQ(first.FiiliMiktar, 5);
    ASSERT_EQ(first.BelgeTraList.size(), 2u);
    // The customs code and the two weights belong to the line of M1. The line of M2 has no such
    // row: it is kept all the same, with an empty code.
    EXPECT_EQ(first.BelgeTraList[0].GTIPNo, "7318.15");
    EXPECT_EQ(first.BelgeTraList[0].MalBrutMiktar, 12.5);
    EXPECT_EQ(first.BelgeTraList[0].MalVudMiktar, 11);
    EXPECT_EQ(first.BelgeTraList[1].GTIPNo, "");
    // The other file's payment gives the other bank; an expense voucher of another type is no journal voucher.
    const TVUKEKayitBelgeMas& second = documents[1];
    EXPECT_EQ(QStringList({second.KovFatirsNo, second.Banka, second.Sube, second.YevmiyeNo}).join('|'),
              "B0002|Garanti|Liman|");
    // With no journal voucher of the right type the date is left invalid, which the file writes as
    // an empty element.
    EXPECT_FALSE(second.YevmiyeTarih.isValid());
}

TEST_F(EKayitlar, AnExportOfThePeriodIsItsPartOfTheFileInWindows1254)
{
    BankAccount("H1", "Ziraat", "Merkez");
    // Only the first can be an export of the period: A0002 lies in April and B0001 is a purchase.
    // The update below gives all three the same file number, so it is not the number that keeps
    // the other two out.
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:3:10"}, "000000000000011");
    Invoice('1', "A0002", "120-01", "2025-04-02", {"M1:1:1"});
    Invoice('2', "B0001", "120-01", "2025-03-05", {"M1:1:1"});
    // The bank of an export is tied to the invoice itself, by side, number and account, where that
    // of an import is found by its file number. The customs declaration is found by the file in
    // both cases.
    Sql(R"(UPDATE TBLFATUIRS SET EXPORTREFNO = 'E1', TOPLAM_MIK = 3;
           UPDATE TBLCASABIT SET ULKE_KODU = 'FR' WHERE CARI_KOD = '120-01';
           INSERT INTO TBLIHRBANKA (FTIRSIP, FATIRS_NO, CARI_KOD, HESAP_KODU) VALUES ('1', 'A0001', '120-01', 'H1');
           INSERT INTO TBLIHRGUMRUKBEYANNAME (DOSYANO, GUMRUK_KODU, GB_TARIHI, GB_NUMARA)
             VALUES ('E1', '340200', '2025-03-06', '25340200EX000007'))");

    const QString xml = VUK431XmlText(Gather(vuk431detIhracat), vuk431eptIhracat);
    // The full text of one part: the declaration, the root and a single section, without the other
    // seven. The line has no customs details here, so its code is an empty element and both
    // weights are 0. The bank's four elements come after the totals.
    EXPECT_EQ(xml, R"(<?xml version="1.0" encoding="windows-1254"?>
<EKayitlar>
  <IhracatKayitlari>
    <Ihracat>
      <YevmiyeTarih>05.03.2025</YevmiyeTarih>
      <YevmiyeNo>000000000000011</YevmiyeNo>
      <BelgeTarih>05.03.2025</BelgeTarih>
      <BelgeSeriNo/>
      <BelgeSiraNo>A0001</BelgeSiraNo>
      <CariKod>120-01</CariKod>
      <CariUnvan>Fatura ünvanı</CariUnvan>
      <CariSoyad>Fatura ünvanı</CariSoyad>
      <CariVergiTCKNo>1234567890</CariVergiTCKNo>
      <UlkeKodu>FR</UlkeKodu>
      <GumrukIdare>340200</GumrukIdare>
      <FiiliTarih>05.03.2025</FiiliTarih>
      <FiiliMiktar>3</FiiliMiktar>
      <GumrukBeyanTescilTar>06.03.2025</GumrukBeyanTescilTar>
      <GumrukBeyanTescilNo>25340200EX000007</GumrukBeyanTescilNo>
      <UrunKodu>M1</UrunKodu>
      <UrunAd>Vida</UrunAd>
      <GTIPNo/>
      <MalCins/>
      <BrutMiktar>0</BrutMiktar>
      <VudMiktar>0</VudMiktar>
      <MalMiktar>3</MalMiktar>
      <OlcuBrm>AD</OlcuBrm>
      <MalTutar>30</MalTutar>
)" + kTotals + R"(      <Banka>Ziraat</Banka>
      <Sube>Merkez</Sube>
      <Hesap>NO-H1</Hesap>
      <Iban>TR-H1</Iban>
    </Ihracat>
  </IhracatKayitlari>
</EKayitlar>
)");
    // The u with two dots is 0xFC and the dotless i 0xFD in windows-1254. Each is one byte, where
    // UTF-8 would have taken two.
    EXPECT_TRUE(VUK431XmlBytes(xml).contains("<CariUnvan>Fatura \xFCnvan\xFD</CariUnvan>"));
}

// A card's kind and the series letter at the head of an invoice's number are their first whole character, also one
// outside the basic plane, which the file then holds as its reference.
TEST_F(EKayitlar, AKindOrASeriesLetterIsItsFirstWholeCharacter)
{
    // The raw string leaves the backslash to the server, which reads the escape with its six
    // digits as the character U+1F600. The setting 'E' in FATURADA_SERI_VARMI is what makes the
    // head of an invoice's number its series.
    Sql(R"(INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) VALUES ('M1', U&'\+01F600');
           ALTER TABLE TBLSFATUPRM ADD COLUMN IF NOT EXISTS FATURADA_SERI_VARMI varchar(1);
           INSERT INTO TBLSFATUPRM (SUBE_KODU, FATURADA_SERI_VARMI) VALUES (0, 'E'))");
    EKayitSet records;
    GatherStock(filter, vuk431detStok, records.pools[vuk431detStok]);
    ASSERT_FALSE(records.pools[vuk431detStok].stocks.empty());
    // A `QString` holds this character as two units, so taking the first unit alone would leave
    // half a character. The file writes it as a decimal reference, 0x1F600 being 128512.
    EXPECT_EQ(records.pools[vuk431detStok].stocks[0].Tur, "\U0001F600");
    EXPECT_TRUE(VUK431XmlBytes(VUK431XmlText(records, vuk431eptStok)).contains("<Tur>&#128512;</Tur>"));

    // The escape takes exactly eight digits, so the number is the one character followed by "001".
    // It must come apart into that character as the series and "001" as the number.
    Invoice('1', "\U0001F600001", "120-01", "2025-03-05", {"M1:3:10"});
    const QByteArray file = VUK431XmlBytes(VUK431XmlText(Gather(vuk431detSatisFat), vuk431eptSatisFat));
    EXPECT_TRUE(file.contains("<BelgeSeriNo>&#128512;</BelgeSeriNo>\n      <BelgeSiraNo>001</BelgeSiraNo>"))
        << file.constData();
}

// An e-archive invoice is exported as the invoice it is, also once another station has turned the e-archive on
// while this login goes on.
TEST_F(EKayitlar, AnEArchiveInvoiceKeepsItsSeriesAndNumberWhenTheEArchiveIsTurnedOnDuringTheLogin)
{
    // The e-archive is off at first, while the invoice already has a row in TBLEARSIV with a
    // different number, EAR2025000000001. If that number were ever used, it would show in the
    // result at once.
    Sql(R"(ALTER TABLE TBLSFATUPRM ADD COLUMN IF NOT EXISTS FATURADA_SERI_VARMI varchar(1);
           INSERT INTO TBLSFATUPRM (SUBE_KODU, FATURADA_SERI_VARMI) VALUES (0, 'E');
           INSERT INTO TBLEARSIVPRM (SUBE_KODU, EARSIVENTEG) VALUES (0, 'H');
           INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO, GIB_FATIRS_NO, TARIH, CARI_KODU)
             VALUES ('1', 'E2025000000001', 'EAR2025000000001', '2025-03-05', '120-01'))");
    Invoice('1', "E2025000000001", "120-01", "2025-03-05", {"M1:3:10"}, "000000000000011");
    // Each call gathers anew within the same login, so the second one would notice the changed
    // setting if the gathering paid any heed to it.
    const auto documents = [this] {
        const EKayitSet records = Gather(vuk431detSatisFat);
        QStringList read;
        for (const TVUKEKayitBelgeMas& document : records.pools.at(vuk431detSatisFat).documents)
            read << document.BelgeSeriNo + " " + document.BelgeSiraNo + " " + document.YevmiyeNo;
        return read.join("; ");
    };
    // E2025000000001 is divided into the series "E" and the rest, because the series setting is
    // on. The result after the update has to be the very same text.
    EXPECT_EQ(documents(), "E 2025000000001 000000000000011");
    Sql("UPDATE TBLEARSIVPRM SET EARSIVENTEG = 'E'");
    EXPECT_EQ(documents(), "E 2025000000001 000000000000011");
}

TEST_F(EKayitlar, StockCardsWithTheirOpeningAndThePeriodsFigures)
{
    // G is an entry and C an exit. M1 has movements before, within and after March, M2 has none,
    // and M3 has a movement but no row in TBLSTSABITEK.
    Sql(R"(INSERT INTO TBLSTGRUP (GRUP_KOD, GRUP_ISIM) VALUES ('G1', 'Bağlantı');
           UPDATE TBLSTSABIT SET GRUP_KODU = 'G1', KOD_1 = 'K' WHERE STOK_KODU = 'M1';
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR, MGRUP) VALUES ('M1', 'T', 'MG'), ('M2', NULL, NULL);
           INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('M3', 'Uzantısız');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_IAF) VALUES
             ('M1', '2025-02-01', 'G', 10, 2), ('M1', '2025-02-10', 'C', 3, 2.5),
             ('M1', '2025-03-02', 'G', 5, 3), ('M1', '2025-03-20', 'C', 2, 3.5), ('M1', '2025-04-01', 'G', 99, 9),
             ('M3', '2025-03-02', 'G', 1, 1))");
    EKayitPool pool;
    GatherStock(filter, vuk431detStok, pool);
    // Three cards exist and two are gathered: M3 has no extension row, and its movement in March
    // does not bring it in. M2 is there without having moved at all.
    ASSERT_EQ(pool.stocks.size(), 2u);
    const TVUKEKayitStok& card = pool.stocks[0];
    EXPECT_EQ(QStringList({card.StokKodu, card.GrupKod, card.GrupAd, card.OlcuBrm1, card.Kod1, card.Tur, card.MGrup})
                  .join('|'),
              "M1|G1|Bağlantı|AD|K|T|MG");
    const TStokDonemData& period = card.DonemData;
    // The opening is 10 - 3 = 7 at 2.5, the latest cost before March. March adds 5 and takes 2, so
    // it ends at 10. Its latest cost is 3.5, which gives 35 for the closing stock and 5 times 3.5
    // = 17.5 for the entries, not 5 times their own cost of 3. The 99 of April do not count.
    EXPECT_EQ(QList<double>({period.DevirMik, period.DevirFiat, period.DonemGirisMik, period.DonemCikisMik,
                             period.DonemFiat, period.DonemSonuMik(), period.DonemSonuTutar, period.DonemGirisTutar}),
              QList<double>({7, 2.5, 5, 2, 3.5, 10, 35, 17.5}));
    // A card without movements keeps nothing but zeros; an empty kind is a raw material.
    EXPECT_EQ(pool.stocks[1].StokKodu, "M2");
    EXPECT_EQ(pool.stocks[1].Tur, "I");
    EXPECT_EQ(pool.stocks[1].DonemData.DonemSonuMik(), 0);

    // In January the opening is the earliest opening movement, at the period's latest cost. That movement is no
    // entry of the period as well; a later opening movement is, and the period ends at 4 + 0,5 - 1.
    Sql(R"(INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_IAF, STHAR_HTUR) VALUES
             ('M2', '2025-01-01', 'G', 4, 6, 'A'), ('M2', '2025-01-05', 'C', 1, 7, NULL),
             ('M2', '2025-01-02', 'G', 0.5, 7, 'A'))");
    EKayitPool january;
    // The same function with another period, given directly instead of changing `filter`, which
    // the last part of this test still needs for March.
    GatherStock({.StartDateTime = {2025, 1, 1}, .EndDateTime = {2025, 1, 31}}, vuk431detStok, january);
    const TStokDonemData& opened = january.stocks[1].DonemData;
    // M2 opens with the 4 of 1 January, valued at 7 and not at their own cost of 6. The entry of
    // 0.5 on the second is counted as the period's, so the end is 4 + 0.5 - 1 = 3.5, and 3.5 times
    // 7 is 24.5.
    EXPECT_EQ(QList<double>({opened.DevirMik, opened.DevirFiat, opened.DonemGirisMik, opened.DonemSonuMik(),
                             opened.DonemSonuTutar}),
              QList<double>({4, 7, 0.5, 3.5, 24.5}));
    // A card carried below zero opens with its opening movement's exit, and January ends where February opens.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('M4', 'Eksi');
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) VALUES ('M4', 'T');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_IAF, STHAR_HTUR) VALUES
             ('M4', '2025-01-01', 'C', 5, 2, 'A'), ('M4', '2025-01-10', 'G', 8, 3, NULL))");
    // Gathers one month of 2025 and returns the figures of M4. `day` moves the start alone: the
    // end is always the last day of the month, found by going one month on from its first day and
    // one day back.
    const auto carried = [&](int month, int day = 1) {
        EKayitPool pool;
        GatherStock(
            {.StartDateTime = {2025, month, day}, .EndDateTime = QDate(2025, month, 1).addMonths(1).addDays(-1)},
            vuk431detStok, pool);
        for (const TVUKEKayitStok& card : pool.stocks) {
            if (card.StokKodu == "M4")
                return card.DonemData;
        }
        // A card that is missing is reported with its month. The zeros returned after it merely
        // let the test go on to its other checks.
        ADD_FAILURE() << "M4 is no record of month " << month;
        return TStokDonemData{};
    };
    const TStokDonemData below = carried(1);
    // The exit of 5 on 1 January is the opening, -5, and is not counted once more as an exit of
    // the period, which stays at 0. With the entry of 8 the month ends at 3, and February must
    // open with the same 3.
    EXPECT_EQ(QList<double>({below.DevirMik, below.DonemGirisMik, below.DonemCikisMik, below.DonemSonuMik()}),
              QList<double>({-5, 8, 0, 3}));
    EXPECT_EQ(carried(2).DevirMik, 3);
    // A January that starts on the 15th opens with the opening movement and what moved after it, at the latest cost
    // before it where it has no movement of its own.
    const TStokDonemData late = carried(1, 15);
    // Starting on the 15th, both movements lie before the period: -5 + 8 = 3 is the opening, at
    // the cost of 3 from 10 January. Nothing moves after that, so there is no entry and the end is
    // 3 as well.
    EXPECT_EQ(QList<double>({late.DevirMik, late.DevirFiat, late.DonemGirisMik, late.DonemSonuMik()}),
              QList<double>({3, 3, 0, 3}));

    // The latest movement before the period without a cost still gives the opening, at 0.
    Sql("UPDATE TBLSTHAR SET STHAR_IAF = NULL WHERE STOK_KODU = 'M1' AND STHAR_TARIH = '2025-02-10'");
    EKayitPool uncosted;
    GatherStock(filter, vuk431detStok, uncosted);
    // The movement without a cost still counts in the quantity, 10 - 3 = 7. The cost does not fall
    // back to the 2 of the movement before it, but is 0.
    EXPECT_EQ(uncosted.stocks[0].DonemData.DevirMik, 7);
    EXPECT_EQ(uncosted.stocks[0].DonemData.DevirFiat, 0);
}

/// Records of every form the file writes: Turkish letters, the euro sign and what windows-1254 lacks, markup
/// characters, no date, figures of every size, a document without lines, stock cards and a recipe.
EKayitSet FileFixture()
{
    EKayitSet records;
    // The figures are chosen for how they are written: 0.1 + 0.2 is not exactly 0.3 in binary,
    // 1e14 is to stay in plain digits while 1.5e20 takes an exponent, and the negative zero must
    // lose its sign. The name mixes Turkish letters, markup and the euro sign.
    TVUKEKayitBelgeMas sale{.kind = vuk431detSatisFat,
                            .YevmiyeNo = "57",
                            .BelgeTarih = {2025, 3, 5},
                            .BelgeSeriNo = "ABC",
                            .BelgeSiraNo = "2025000000123",
                            .CariUnvan = "Şişli Ğıda & <Çöp> İşleri €",
                            .KDV = 1234.5,
                            .OTV = 0.1 + 0.2,
                            .SatIsk = -2.25,
                            .MFazIsk = 1e-6,
                            .GenIsk1T = 1.5e20,
                            .GenIsk2T = 1e14,
                            .GenIsk3T = 123456789012345.0,
                            .FatAltM1 = -0.0,
                            .GenelToplam = 99999999999999.0,
                            .KovCariKod = "120-01"};
    // The tick is not in windows-1254 and the letter after it is, so both ways of writing stand
    // side by side in one text. The second line does the same with a character outside the basic
    // plane.
    sale.BelgeTraList.push_back(
        {.UrunKodu = "M1", .UrunAd = "Vida ✓ ğ", .MalMiktarStr = "1.5", .OlcuBrm = "AD", .MalTutar = 18});
    sale.BelgeTraList.push_back({.UrunKodu = "M2😀ş", .UrunAd = "", .MalMiktarStr = "2", .MalTutar = 0.125});
    records.pools[vuk431detSatisFat].documents.push_back(sale);
    // This document has no lines. As the file is written line by line, it must leave no trace
    // there.
    records.pools[vuk431detSatisFat].documents.push_back({.kind = vuk431detSatisFat, .KovFatirsNo = "BOS"});
    // The year 999 checks that a date is written with four places for the year, as 01.12.0999.
    // Fields that are not set here come out as empty elements or as 0.
    TVUKEKayitBelgeMas import{.kind = vuk431detIthalat,
                              .YevmiyeTarih = {2025, 1, 31},
                              .BelgeTarih = {999, 12, 1},
                              .UlkeKodu = "DE",
                              .FiiliTarih = {2025, 2, 1},
                              .FiiliMiktar = 7,
                              .Iban = "TR00"};
    import.BelgeTraList.push_back({.UrunKodu = "I1", .GTIPNo = "8471", .MalBrutMiktar = 3.25});
    records.pools[vuk431detIthalat].documents.push_back(import);
    TVUKEKayitStok stock{.StokKodu = "S&1", .StokAd = "<Vıda>", .Tur = "T"};
    // The file shows values worked out from these four: the opening's amount 3 times 2.5 = 7.5,
    // the period's balance 10 - 4 = 6 and the closing quantity 3 + 6 = 9.
    stock.DonemData = {.DevirMik = 3, .DevirFiat = 2.5, .DonemGirisMik = 10, .DonemCikisMik = 4};
    records.pools[vuk431detStok].stocks.push_back(stock);
    // Two components make two recipe elements, each of which repeats the product with its produced
    // quantity of 5. The second component has no name and leaves an empty element.
    TVUKEKayitStok product{.StokKodu = "M", .UretimMiktar = 5};
    product.KalemList.push_back({.StokKodu = "K1", .StokAd = "Bileşen", .Miktar = 2});
    product.KalemList.push_back({.StokKodu = "K2", .Miktar = 0.5});
    records.pools[vuk431detUretimRecete].stocks.push_back(product);
    return records;
}

// The whole set of `FileFixture` as the authority reads it, byte for byte. Each line of the sale repeats its
// document's elements.
const QByteArray kSaleHead = "      <YevmiyeTarih/>\n"
                             "      <YevmiyeNo>57</YevmiyeNo>\n"
                             "      <BelgeTarih>05.03.2025</BelgeTarih>\n"
                             "      <BelgeSeriNo>ABC</BelgeSeriNo>\n"
                             "      <BelgeSiraNo>2025000000123</BelgeSiraNo>\n"
                             "      <CariKod>120-01</CariKod>\n"
                             "      <CariUnvan>\xDEi\xFEli \xD0\xFD"
                             "da &amp; &lt;\xC7\xF6p&gt; \xDD\xFEleri \x80</CariUnvan>\n"
                             "      <CariSoyad/>\n"
                             "      <CariVergiTCKNo/>\n";
const QByteArray kSaleTotals = "      <KDV>1234.5</KDV>\n"
                               "      <OTV>0.3</OTV>\n"
                               "      <SatIsk>-2.25</SatIsk>\n"
                               "      <MFazIsk>1E-6</MFazIsk>\n"
                               "      <GenIsk1T>1.5E20</GenIsk1T>\n"
                               "      <GenIsk2T>100000000000000</GenIsk2T>\n"
                               "      <GenIsk3T>123456789012345</GenIsk3T>\n"
                               "      <FatAltM1>0</FatAltM1>\n"
                               "      <FatAltM2>0</FatAltM2>\n"
                               "      <BelgeToplamTutar>99999999999999</BelgeToplamTutar>\n";
// Put together from `kSaleHead` and `kSaleTotals`, so it must stay below them: objects of one
// source are initialised in the order in which they stand. Where a letter such as d, a or e
// follows a byte given in hexadecimal, the literal is broken in two, as the letter would otherwise
// be read as another digit of that byte.
const QByteArray kFixtureFile = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n"
                                           "<EKayitlar>\n"
                                           "  <SatisFaturalari>\n"
                                           "    <Fatura>\n") +
                                kSaleHead +
                                QByteArray("      <UrunKodu>M1</UrunKodu>\n"
                                           "      <UrunAd>Vida &#10003; \xF0</UrunAd>\n"
                                           "      <MalCins/>\n"
                                           "      <MalMiktar>1.5</MalMiktar>\n"
                                           "      <OlcuBrm>AD</OlcuBrm>\n"
                                           "      <MalTutar>18</MalTutar>\n") +
                                kSaleTotals +
                                QByteArray("    </Fatura>\n"
                                           "    <Fatura>\n") +
                                kSaleHead +
                                QByteArray("      <UrunKodu>M2&#128512;\xFE</UrunKodu>\n"
                                           "      <UrunAd/>\n"
                                           "      <MalCins/>\n"
                                           "      <MalMiktar>2</MalMiktar>\n"
                                           "      <OlcuBrm/>\n"
                                           "      <MalTutar>0.125</MalTutar>\n") +
                                kSaleTotals +
                                QByteArray("    </Fatura>\n"
                                           "  </SatisFaturalari>\n"
                                           "  <AlisFaturalari/>\n"
                                           "  <IthalatKayitlari>\n"
                                           "    <Ithalat>\n"
                                           "      <YevmiyeTarih>31.01.2025</YevmiyeTarih>\n"
                                           "      <YevmiyeNo/>\n"
                                           "      <BelgeTarih>01.12.0999</BelgeTarih>\n"
                                           "      <BelgeSeriNo/>\n"
                                           "      <BelgeSiraNo/>\n"
                                           "      <CariKod/>\n"
                                           "      <CariUnvan/>\n"
                                           "      <CariSoyad/>\n"
                                           "      <CariVergiTCKNo/>\n"
                                           "      <UlkeKodu>DE</UlkeKodu>\n"
                                           "      <GumrukIdare/>\n"
                                           "      <FiiliTarih>01.02.2025</FiiliTarih>\n"
                                           "      <FiiliMiktar>7</FiiliMiktar>\n"
                                           "      <GumrukBeyanTescilTar/>\n"
                                           "      <GumrukBeyanTescilNo/>\n"
                                           "      <UrunKodu>I1</UrunKodu>\n"
                                           "      <UrunAd/>\n"
                                           "      <GTIPNo>8471</GTIPNo>\n"
                                           "      <MalCins/>\n"
                                           "      <BrutMiktar>3.25</BrutMiktar>\n"
                                           "      <VudMiktar>0</VudMiktar>\n"
                                           "      <MalMiktar/>\n"
                                           "      <OlcuBrm/>\n"
                                           "      <MalTutar>0</MalTutar>\n"
                                           "      <KDV>0</KDV>\n"
                                           "      <OTV>0</OTV>\n"
                                           "      <SatIsk>0</SatIsk>\n"
                                           "      <MFazIsk>0</MFazIsk>\n"
                                           "      <GenIsk1T>0</GenIsk1T>\n"
                                           "      <GenIsk2T>0</GenIsk2T>\n"
                                           "      <GenIsk3T>0</GenIsk3T>\n"
                                           "      <FatAltM1>0</FatAltM1>\n"
                                           "      <FatAltM2>0</FatAltM2>\n"
                                           "      <BelgeToplamTutar>0</BelgeToplamTutar>\n"
                                           "      <Banka/>\n"
                                           "      <Sube/>\n"
                                           "      <Hesap/>\n"
                                           "      <Iban>TR00</Iban>\n"
                                           "    </Ithalat>\n"
                                           "  </IthalatKayitlari>\n"
                                           "  <IhracatKayitlari/>\n"
                                           "  <StokKayitlari>\n"
                                           "    <Stok>\n"
                                           "      <UrunKodu>S&amp;1</UrunKodu>\n"
                                           "      <UrunAd>&lt;V\xFD"
                                           "da&gt;</UrunAd>\n"
                                           "      <GrupKod/>\n"
                                           "      <GrupAd/>\n"
                                           "      <OlcuBrm1/>\n"
                                           "      <OlcuBrm2/>\n"
                                           "      <OlcuBrm3/>\n"
                                           "      <DevirMik>3</DevirMik>\n"
                                           "      <DevirTut>7.5</DevirTut>\n"
                                           "      <DonemBakiyeMik>6</DonemBakiyeMik>\n"
                                           "      <DonemSonuMik>9</DonemSonuMik>\n"
                                           "      <DonemSonuMaliyet>0</DonemSonuMaliyet>\n"
                                           "      <DonemSonuTutar>0</DonemSonuTutar>\n"
                                           "      <Kod1/>\n"
                                           "      <Kod2/>\n"
                                           "      <Kod3/>\n"
                                           "      <Kod4/>\n"
                                           "      <Kod5/>\n"
                                           "      <Tur>T</Tur>\n"
                                           "      <MGrup/>\n"
                                           "    </Stok>\n"
                                           "  </StokKayitlari>\n"
                                           "  <UretimGirdileri/>\n"
                                           "  <UretimCiktilari/>\n"
                                           "  <UretimReceteleri>\n"
                                           "    <UretimRecete>\n"
                                           "      <MamulUrunKodu>M</MamulUrunKodu>\n"
                                           "      <MamulUrunAd/>\n"
                                           "      <UretimMiktar>5</UretimMiktar>\n"
                                           "      <FireMiktar>0</FireMiktar>\n"
                                           "      <BilesenUrunKodu>K1</BilesenUrunKodu>\n"
                                           "      <BilesenUrunAd>Bile\xFE"
                                           "en</BilesenUrunAd>\n"
                                           "      <Miktar>2</Miktar>\n"
                                           "    </UretimRecete>\n"
                                           "    <UretimRecete>\n"
                                           "      <MamulUrunKodu>M</MamulUrunKodu>\n"
                                           "      <MamulUrunAd/>\n"
                                           "      <UretimMiktar>5</UretimMiktar>\n"
                                           "      <FireMiktar>0</FireMiktar>\n"
                                           "      <BilesenUrunKodu>K2</BilesenUrunKodu>\n"
                                           "      <BilesenUrunAd/>\n"
                                           "      <Miktar>0.5</Miktar>\n"
                                           "    </UretimRecete>\n"
                                           "  </UretimReceteleri>\n"
                                           "</EKayitlar>\n");

// Saves to a folder of its own and returns what is in the file. The bytes are read before the
// function ends, because the folder and the file in it are removed with `folder`. A failed save is
// reported with the program's error text, by an expectation and not an assertion, which could not
// be used in a function that returns a value.
QByteArray SavedFile(const EKayitSet& records, TVUK431ExportPartType part)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kayitlar.xml");
    QString error;
    EXPECT_TRUE(SaveVUK431Xml(path, records, part, &error)) << error.toStdString();
    return ReadFileBytes(path);
}

TEST(EKayitDosyasi, TheSavedFileKeepsItsBytes)
{
    const EKayitSet records = FileFixture();
    // Compares bytes and not text, so the encoding, the references and the line breaks are all
    // covered by this one check.
    EXPECT_EQ(SavedFile(records, vuk431eptWhole), kFixtureFile);
    // A part is the declaration, the root and its own element of the whole set.
    const qsizetype from = kFixtureFile.indexOf("  <IthalatKayitlari>");
    // The slice begins at the indent of the import part and ends before that of the next part.
    // What comes before the sales in the whole file is the declaration and the root, so the
    // expected part is built from the same bytes and needs no second copy.
    const qsizetype to = kFixtureFile.indexOf("  <IhracatKayitlari/>");
    EXPECT_EQ(SavedFile(records, vuk431eptIthalat), kFixtureFile.first(kFixtureFile.indexOf("  <SatisFaturalari>")) +
                                                        kFixtureFile.sliced(from, to - from) + "</EKayitlar>\n");
    // The copied text is the same document.
    EXPECT_EQ(VUK431XmlBytes(VUK431XmlText(records, vuk431eptWhole)), kFixtureFile);
}

TEST(EKayitDosyasi, AFileOfManyBlocksIsWrittenWhole)
{
    EKayitSet records = FileFixture();
    std::vector<TVUKEKayitBelgeMas>& sales = records.pools[vuk431detSatisFat].documents;
    for (int copy = 0; copy < 5000; ++copy) {
        // Appending an element of the vector to the vector itself is allowed, also when it has to
        // grow, so no copy has to be made first.
        sales.push_back(sales.front());
        // The copies are numbered so that their order in the file can be checked. The original
        // keeps the number it has from the fixture.
        sales.back().BelgeSiraNo = QString::number(copy);
    }
    const QByteArray file = SavedFile(records, vuk431eptWhole);
    // Makes sure that the file is larger than 8 MiB, so the test keeps its meaning if records
    // should become shorter one day.
    EXPECT_GT(file.size(), 8 << 20);
    EXPECT_EQ(file, VUK431XmlBytes(VUK431XmlText(records, vuk431eptWhole)));
    // Made in pieces at once, the records still come in their order.
    QStringList expected;
    // A document is expected as often as it has lines: twice for the sale and each of its copies,
    // and not at all for the one without lines.
    for (const TVUKEKayitBelgeMas& sale : sales) {
        for (size_t line = 0; line < sale.BelgeTraList.size(); ++line)
            expected << sale.BelgeSiraNo;
    }
    QStringList numbers;
    static const QRegularExpression number("<BelgeSiraNo>([^<]*)</BelgeSiraNo>");
    // Only the part of the sales is searched, so numbers from other parts could not slip into the
    // list. It is decoded first, as the pattern works on text.
    const QString salesPart = DecodeWindows1254(file.first(file.indexOf("</SatisFaturalari>")));
    for (QRegularExpressionMatchIterator found = number.globalMatch(salesPart); found.hasNext();)
        numbers << found.next().captured(1);
    EXPECT_EQ(numbers, expected);
}

TEST(EKayitDosyasi, AStoppedSaveLeavesNoFileAndAnEarlierOneAsItWas)
{
    EKayitSet records = FileFixture();
    std::vector<TVUKEKayitBelgeMas>& sales = records.pools[vuk431detSatisFat].documents;
    for (int copy = 0; copy < 5000; ++copy)
        sales.push_back(sales.front());
    QTemporaryDir folder;
    const QString path = folder.filePath("kayitlar.xml");
    int pieces = 0;
    // Is called again and again while the file is being written and throws at the third call, so
    // the save is broken off when part of the file has already been made.
    const auto stopAtThird = [&pieces] {
        if (++pieces == 3)
            throw EAbort();
    };
    EXPECT_THROW(SaveVUK431Xml(path, records, vuk431eptWhole, nullptr, stopAtThird), EAbort);
    // Exactly three, so nothing was written on after the exception, and the file was really large
    // enough to come to a third piece.
    EXPECT_EQ(pieces, 3);
    EXPECT_FALSE(QFile::exists(path));
    WriteFileBytes(path, "earlier");
    // Without starting again from zero the counter would go on from four, never be three again,
    // and the second save would run through.
    pieces = 0;
    EXPECT_THROW(SaveVUK431Xml(path, records, vuk431eptWhole, nullptr, stopAtThird), EAbort);
    EXPECT_EQ(ReadFileBytes(path), "earlier");
    // The earlier content is kept, and the folder holds nothing besides it, so no half-written
    // file of another name is left behind either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kayitlar.xml"});
}

TEST(EKayitDosyasi, TheWholeSetWithNothingGivesTheEightEmptyPartsInOrder)
{
    // A document without lines and a product without components give no record element either.
    EKayitSet records;
    // Three ways of having nothing: a document without lines, a stock pool without cards, and a
    // product without components. The other kinds are not touched at all. In the file they cannot
    // be told apart.
    records.pools[vuk431detSatisFat].documents.push_back({.KovFatirsNo = "A0001"});
    records.pools[vuk431detStok];
    records.pools[vuk431detUretimRecete].stocks.push_back({.StokKodu = "M"});
    // Each of the eight parts is there as an empty element, so a reader finds the same structure
    // and order whether or not there are records.
    EXPECT_EQ(VUK431XmlText(records, vuk431eptWhole), R"(<?xml version="1.0" encoding="windows-1254"?>
<EKayitlar>
  <SatisFaturalari/>
  <AlisFaturalari/>
  <IthalatKayitlari/>
  <IhracatKayitlari/>
  <StokKayitlari/>
  <UretimGirdileri/>
  <UretimCiktilari/>
  <UretimReceteleri/>
</EKayitlar>
)");
}

TEST(EKayitDosyasi, ValuesHaveFixedForms)
{
    // Pairs of a figure and its text. They cover whole numbers without a decimal point, zero, a
    // negative one, a sum with a binary remainder, and one case on either side that needs an
    // exponent.
    const std::pair<double, const char*> numbers[] = {{1234.5, "1234.5"}, {0, "0"},           {18, "18"},
                                                      {100, "100"},       {0.1 + 0.2, "0.3"}, {-2.25, "-2.25"},
                                                      {1e-6, "1E-6"},     {1.5e20, "1.5E20"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(NumberText(value), text) << value;
    // A date that is not set gives an empty text and not a date of zeros. The month has two places
    // even when it is below ten.
    EXPECT_EQ(DateText({}), "");
    EXPECT_EQ(DateText({2024, 1, 31}), "31.01.2024");
    // What windows-1254 lacks is a character reference.
    EXPECT_EQ(VUK431XmlBytes("ğ✓"), QByteArray("\xF0&#10003;"));
}

TEST(EKayitDosyasi, StockAndRecipeRecordsAndEscapedTexts)
{
    EKayitSet records;
    TVUKEKayitStok stock{.StokKodu = "S&1", .StokAd = "<Vida>", .Tur = "T"};
    stock.DonemData = {.DevirMik = 3, .DevirFiat = 2.5, .DonemGirisMik = 10, .DonemCikisMik = 4};
    records.pools[vuk431detStok].stocks.push_back(stock);
    TVUKEKayitStok product{.StokKodu = "M", .UretimMiktar = 5};
    // The product is added once before it has a component and once after. The pool keeps its own
    // copy, so the first one stays without components, and the count of one further down shows
    // that it wrote nothing.
    records.pools[vuk431detUretimRecete].stocks.push_back(product);
    product.KalemList.push_back({.StokKodu = "K1", .Miktar = 2});
    records.pools[vuk431detUretimRecete].stocks.push_back(product);

    const QString xml = VUK431XmlText(records, vuk431eptWhole);
    EXPECT_TRUE(xml.contains("<UrunKodu>S&amp;1</UrunKodu>\n      <UrunAd>&lt;Vida&gt;</UrunAd>"));
    // 3 times 2.5 gives 7.5, 10 - 4 gives 6, and 3 + 6 gives 9. The neighbouring elements are
    // compared together, so their order is checked as well.
    EXPECT_TRUE(xml.contains("<DevirMik>3</DevirMik>\n      <DevirTut>7.5</DevirTut>\n      "
                             "<DonemBakiyeMik>6</DonemBakiyeMik>\n      <DonemSonuMik>9</DonemSonuMik>"));
    EXPECT_TRUE(xml.contains("<Tur>T</Tur>"));
    // A product without components writes nothing.
    EXPECT_EQ(xml.count("<UretimRecete>"), 1);
    EXPECT_TRUE(xml.contains("<MamulUrunKodu>M</MamulUrunKodu>\n      <MamulUrunAd/>\n      "
                             "<UretimMiktar>5</UretimMiktar>\n      <FireMiktar>0</FireMiktar>\n      "
                             "<BilesenUrunKodu>K1</BilesenUrunKodu>"));
}

// A card's name may hold what no XML document holds as it is, or what windows-1254 leaves undefined: the file stays
// readable, keeps the tab, the line breaks and the C1 character, and shows where a character could not be kept.
TEST(EKayitDosyasi, TextsTheFileCannotHoldAsTheyAreLeaveItReadable)
{
    EKayitSet records;
    // Holds one of each sort: a tab, a line feed, a carriage return, two control characters that
    // XML forbids, the delete character, a C1 character and U+FFFE, which XML forbids too. The
    // last three are added as code points, out of the way of the literal's escapes.
    const QString name = QString::fromUtf8("Ş\tsat\nba\rd\x01\x1f") + QChar(0x7F) + QChar(0x81) + QChar(0xFFFE);
    records.pools[vuk431detStok].stocks.push_back({.StokKodu = "S1", .StokAd = name});
    const QByteArray file = SavedFile(records, vuk431eptStok);
    // None of these may stand in the file as a plain byte. The carriage return is among them
    // because a reader of XML turns a plain one into a line feed, so it has to be written as a
    // reference to survive.
    for (const char undefined : {'\x01', '\x1f', '\x81', '\r'})
        EXPECT_FALSE(file.contains(undefined)) << int(undefined);
    // The two control characters and U+FFFE become the replacement character, reference 65533. The
    // carriage return and the C1 character are kept as the references 13 and 129, and the tab, the
    // line feed and the delete character stay as they are.
    EXPECT_TRUE(file.contains("<UrunAd>\xDE\tsat\nba&#13;d&#65533;&#65533;\x7F&#129;&#65533;</UrunAd>"));
    EXPECT_EQ(VUK431XmlBytes(VUK431XmlText(records, vuk431eptStok)), file);

    // A real XML reader has the last word: the file must parse without an error and give the name
    // back, which also proves that the references are well formed.
    QXmlStreamReader reader(file);
    QString read;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"UrunAd")
            read = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const QString kept = QString::fromUtf8("Ş\tsat\nba\rd") + QChar::ReplacementCharacter +
                         QChar::ReplacementCharacter + QChar(0x7F) + QChar(0x81) + QChar::ReplacementCharacter;
    EXPECT_EQ(read, kept);
}

TEST_F(EKayitlar, TheWorkbookHasTheSheetsCaptionsGroupsAndFormats)
{
    Invoice('1', "A0001", "120-01", "2025-03-05", {"M1:3:10", "M2:1.5:20"}, "000000000000011");
    EKayitSet records = Gather(vuk431detSatisFat);
    // A document without lines, to see what the sheet does where the XML file writes nothing: here
    // it keeps its row and its line header.
    records.pools[vuk431detSatisFat].documents.push_back({.KovFatirsNo = "A0002", .KovCariKod = "120-02"});
    // The same records under another kind, so differences between sheets 1 and 2 come from the
    // kind alone, such as the captions that say seller instead of buyer.
    records.pools[vuk431detAlisFat] = records.pools[vuk431detSatisFat];

    TExcelWriter writer;
    WriteVUK431Workbook(records, vuk431eptWhole, writer);
    // Ends the test if the count is wrong, since the sheets are then read by their numbers, which
    // start at 1. The empty kinds have a sheet too.
    ASSERT_EQ(writer.SheetsCount(), 8);
    QStringList names;
    for (int sheet = 1; sheet <= 8; ++sheet)
        names << writer.Book().Sheet(sheet).SheetName;
    EXPECT_EQ(names.join(','), "Satış Faturaları,Alış Faturaları,Ithalat Kayıtları,Ihracat Kayıtları,Stok Kayıtları,"
                               "Üretim Girdileri,Üretim Çıktıları,Üretim Reçeteleri");

    // Joins the cells of a row up to its last used column. An empty cell leaves just its
    // separator, so the leading separators count the empty columns: one for the document's rows
    // and two for those of the lines.
    const auto row = [&](int sheet, int number) {
        QStringList cells;
        const Worksheet& written = writer.Book().Sheet(sheet);
        for (int col = 1; col <= written.LastColOfRow(number); ++col)
            cells << written.TextRC(number, col);
        return cells.join('|');
    };
    EXPECT_EQ(row(1, 1), "|Yevmiye Tarihi|Yevmiye No|Belge Tarihi|Belge Seri|Belge Sıra|Alıcı Kod|Alıcı Ünvanı|"
                         "Alıcı Soyadı|Alıcı TCKNo|KDV|ÖTV|Satır Bazı İsk.|Mal.Faz.İsk.|Fat.Alt.İsk-1|Fat.Alt.İsk-2|"
                         "Fat.Alt.İsk-3|Maliyet -1|Maliyet -2|Genel Toplam");
    EXPECT_TRUE(row(2, 1).contains("|Satıcı Kod|Satıcı Ünvanı|"));
    // Row 1 holds the document captions and row 2 the first document. Row 3 is the header of its
    // lines, rows 4 and 5 are the lines, row 6 is the next document, and row 7 is its line header
    // with nothing below it.
    EXPECT_EQ(row(1, 3), "||Ürün Kodu|Ürün Adı|Mal Cinsi|Mal Miktarı|Ölçü Birimi|Birim Fiyat|Tutar");
    EXPECT_EQ(row(1, 4), "||M1|Vida||3|AD|10|30");
    // A quantity is a text cell, with the decimal comma of the program's figures.
    EXPECT_EQ(row(1, 5), "||M2|Somun||1,5|KG|20|30");
    EXPECT_TRUE(row(1, 6).startsWith("||||||120-02|"));
    // A document without lines still has its line header, grouped alone.
    EXPECT_EQ(row(1, 7), row(1, 3));
    EXPECT_EQ(row(1, 8), "");
    // The import sheet has no records, yet its captions are complete, with the customs columns
    // before the taxes and the bank's columns after the total.
    EXPECT_TRUE(row(3, 1).contains("|Ülke Kodu|Ülke Adı|Gümrük İdaresi|Fiili İthalat Tarihi|Fiili İthalat Miktarı|"
                                   "Gümrük Beyan.Tescil Trh.|Gümrük Beyan.Tescil No|KDV|"));
    EXPECT_TRUE(row(3, 1).endsWith("|Genel Toplam|Banka Ad|Şube Ad|Hesap No|IBAN No"));

    const Worksheet& sales = writer.Book().Sheet(1);
    // A line header and its lines are one level below the document, so they can be folded away
    // under it. The document in row 6 stands at level 0 and parts the two groups.
    EXPECT_EQ(sales.RowInfo(3).outlineLevel, 1);
    EXPECT_EQ(sales.RowInfo(5).outlineLevel, 1);
    EXPECT_EQ(sales.RowInfo(6).outlineLevel, 0);
    EXPECT_EQ(sales.RowInfo(7).outlineLevel, 1);
    // The sales open with the lines folded away and the purchases with them shown, although both
    // sheets hold the same records.
    EXPECT_EQ(sales.ShownOutlineLevel, 0);
    EXPECT_EQ(writer.Book().Sheet(2).ShownOutlineLevel, 1);
    const TCellFormat& lineHeader = sales.GetCellFormat(3, 3);
    EXPECT_TRUE(lineHeader.FontBold);
    EXPECT_EQ(lineHeader.FontColor, color::Red);
    EXPECT_EQ(lineHeader.AlignHorizontal, HAlign::Center);
    // Column 11 of a document row is the KDV. It has the number format with two places, and it is
    // not bold, unlike the line header above.
    const TCellFormat& data = sales.GetCellFormat(2, 11);
    EXPECT_FALSE(data.FontBold);
    EXPECT_EQ(data.FontName, "Calibri");
    EXPECT_EQ(data.NumberFormat, "#,##0.00");
    // In a line the amount in column 9 is a number, so it can be added up, while the quantity in
    // column 6 is a text.
    EXPECT_EQ(sales.KindRC(4, 9), CellKind::Number);
    EXPECT_EQ(sales.KindRC(5, 6), CellKind::Text);
    EXPECT_EQ(sales.ColWidth(1), 5.57);
    EXPECT_EQ(sales.ColWidth(20), 20);
}

// The workbook holds the figures as the file does (which has no unit prices), to their last place, as numbers that
// show two: a purchase of a tenth of a kuruş, an import of weights of three places and an export of half a kuruş.
TEST_F(EKayitlar, TheWorkbookHoldsTheInvoicesFiguresAsTheFileDoes)
{
    // The amounts run to many places: 2 times 0.0625 is 0.125, 0.333 times 3.335 is 1.110555, and
    // 12.5 times 34.5679 is 432.09875. Rounded to two places at any point before the sheet, they
    // would not come out as listed below.
    Invoice('2', "B0001", "120-01", "2025-03-01", {"M1:2:0.0625", "M2:0.333:3.335"});
    Invoice('2', "B0003", "120-02", "2025-03-31", {"M1:12.5:34.5679"});
    Invoice('1', "A0001", "120-02", "2025-03-15", {"M2:1:10.505"});
    // The totals agree with the lines: 0.125 + 1.110555 + 0.005 = 1.240555, 432.09875 + 86.4198 =
    // 518.51855, and 10.505 + 2.101 = 12.606. The file numbers make an import of B0003 and an
    // export of A0001.
    Sql(R"(UPDATE TBLFATUIRS SET KDV = 0.005, GENELTOPLAM = 1.240555 WHERE FATIRS_NO = 'B0001';
           UPDATE TBLFATUIRS SET KDV = 86.4198, GENELTOPLAM = 518.51855, EXPORTREFNO = 'I1', TOPLAM_MIK = 12.5
             WHERE FATIRS_NO = 'B0003';
           UPDATE TBLFATUIRS SET KDV = 2.101, GENELTOPLAM = 12.606, EXPORTREFNO = 'E1', TOPLAM_MIK = 1
             WHERE FATIRS_NO = 'A0001';
           INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, STHAR_GTIP, BRUTKG, NETKG)
             SELECT '1', INCKEYNO, '7318.15', 12.345, 11.005 FROM TBLSTHAR WHERE FISNO = 'B0003')");
    EKayitSet records;
    for (const TVUK431DetayKayitTipi kind : {vuk431detAlisFat, vuk431detIthalat, vuk431detIhracat})
        GatherInvoices(filter, kind, records.pools[kind]);
    TExcelWriter writer;
    WriteVUK431Workbook(records, vuk431eptWhole, writer);

    // Each entry gives a cell, the figure it holds and the text it shows. `inFile` is false for
    // the unit prices alone, which the XML does not write.
    const struct {
        int sheet, row, col;
        const char* number;
        const char* shown;
        bool inFile = true;
    } cells[] = {
        {2, 2, 11, "0.005", "0,01"},       {2, 2, 20, "1.240555", "1,24"},       {2, 4, 8, "0.0625", "0,06", false},
        {2, 4, 9, "0.125", "0,13"},        {2, 5, 8, "3.335", "3,34", false},    {2, 5, 9, "1.110555", "1,11"},
        {3, 2, 15, "12.5", "12,50"},       {3, 2, 18, "86.4198", "86,42"},       {3, 2, 27, "518.51855", "518,52"},
        {3, 4, 7, "12.345", "12,35"},      {3, 4, 8, "11.005", "11,01"},         {3, 4, 11, "34.5679", "34,57", false},
        {3, 4, 12, "432.09875", "432,10"}, {4, 4, 11, "10.505", "10,51", false}, {4, 2, 27, "12.606", "12,61"},
    };
    for (const auto& cell : cells) {
        const Worksheet& sheet = writer.Book().Sheet(cell.sheet);
        SCOPED_TRACE(QString("%1 %2:%3").arg(cell.sheet).arg(cell.row).arg(cell.col).toStdString());
        EXPECT_EQ(sheet.KindRC(cell.row, cell.col), CellKind::Number);
        // The stored figure is compared as a text with all its places, the shown one with two. So
        // 0.125 stays 0.125 in the cell and reads 0,13, and 0.005 reads 0,01.
        EXPECT_EQ(sheet.NumberRC(cell.row, cell.col).ToString(), cell.number);
        EXPECT_EQ(sheet.FormattedTextRC(cell.row, cell.col), cell.shown);
    }
    // A quantity is a text, with all its places.
    EXPECT_EQ(writer.Book().Sheet(2).TextRC(5, 6), "0,333");
    // The same records go into the file, and each figure is looked for between the signs of its
    // element, so a longer number that merely contains it does not count.
    const QString xml = VUK431XmlText(records, vuk431eptWhole);
    for (const auto& cell : cells)
        EXPECT_TRUE(!cell.inFile || xml.contains(QString(">%1<").arg(cell.number))) << cell.number;
}

TEST_F(EKayitlar, TheWorkbookIsWrittenAndSavedOnTheWindowsRunThenOpened)
{
    const EKayitSet records = FileFixture();
    TKovForm window({});
    WindowRun run(window, [](const QString&) {});
    QString base;
    // Makes a new manager for each export and waits for the run before returning, so the manager
    // is still there while the workbook is written. The file's name without its ending is handed
    // out through `base`.
    const auto workbook = [&] {
        TVUK431ExportManager manager(vuk431eoExcel);
        auto param = std::make_unique<TExportParam>();
        param->FExportOpt = vuk431eoExcel;
        param->ExportPartType = vuk431eptSatisFat;
        manager.Initialize(records, std::move(param));
        // The cast is to a reference, so a helper of any other type would throw here instead of
        // leaving an empty name for the checks that follow.
        base = dynamic_cast<const TExcelVUK431ExportHelper&>(*manager.Helper()).BaseFileName();
        manager.ExcelOlustur(run);
        // The call has returned while the work is still going on, so writing and saving do not
        // hold up the thread of the window.
        EXPECT_TRUE(run.Running());
        run.WaitFor();
    };
    workbook();
    // An xlsx workbook is a ZIP package, and these start with the letters PK. The message that
    // follows shows that opening it was tried once it had been saved.
    EXPECT_TRUE(ReadFileBytes(base + ".xlsx").startsWith("PK"));
    EXPECT_TRUE(messages.Told("açacak bir program bulunamadı"));

    // Asked on the window's thread before it is saved over; a workbook that cannot be saved is told, and not opened.
    ASSERT_TRUE(QFile::remove(base + ".xlsx") && QDir().mkdir(base + ".xlsx"));
    // The answer is laid ready before the run, which asks in the middle of it. A folder now bears
    // the workbook's name, so the name is taken and the question comes, but a file cannot be saved
    // in its place even after a yes.
    messages.AnswerNext(Answer::Yes);
    workbook();
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions[0].text.contains("dosyası mevcut. Üstüne yazılsın mı?"));
    // A single message, and a warning: the failed save is told, and nothing further is said about
    // a program to open the file, since opening is not tried.
    ASSERT_EQ(messages.unclaimed.size(), 1);
    EXPECT_EQ(messages.unclaimed[0].kind, MessageKind::Warning) << Describe(messages.unclaimed[0]).toStdString();
    EXPECT_TRUE(messages.unclaimed[0].text.contains(".xlsx")) << Describe(messages.unclaimed[0]).toStdString();
    messages.unclaimed.clear();
    QDir().rmdir(base + ".xlsx");
}

TEST(EKayitSayfasi, DocumentsWithTheirHiddenLinesEscapedAndWithTheUsersDecimals)
{
    TVUKEKayitBelgeMas document{.YevmiyeTarih = {2025, 3, 5}, .CariUnvan = "Demir & <Oğulları>", .KDV = 1234.5};
    document.BelgeTraList.push_back({.UrunKodu = "M1", .MalMiktarStr = "1.5", .BirimFiyat = 2, .MalTutar = 3});
    EKayitPool pool;
    // The document is there twice, so that the hidden blocks need numbers to be told apart, and
    // the block with the number 1 can be looked for.
    pool.documents = {document, document};
    // Starts with zeros and gives amounts, quantities and prices 2, 3 and 4 places. As they all
    // differ, the number of places in a cell shows which of them was applied.
    TNDSVal decimals{};
    decimals[ndstTutar] = 2;
    decimals[ndstMiktar] = 3;
    decimals[ndstFiyat] = 4;
    const TVUK431FilterData filter{
        .StartDateTime = {2025, 3, 1}, .EndDateTime = {2025, 3, 31}, .DetailType = vuk431detSatisFat};
    const QString page = VUK431ResultPage(filter, vuk431detSatisFat, pool, decimals);
    EXPECT_TRUE(page.contains("<th>Başlangıç Tarihi</th><th>Bitiş Tarihi</th>"));
    EXPECT_TRUE(page.contains(">01.03.2025</td>"));
    EXPECT_TRUE(page.contains(">Demir &amp; &lt;Oğulları&gt;</td>"));
    EXPECT_FALSE(page.contains("<Oğulları>"));
    // The amount has a point between the thousands and a decimal comma. The line's quantity is
    // kept as the text "1.5" and still shows three places, so it was read as a number first.
    EXPECT_TRUE(page.contains(">1.234,50</td>"));
    EXPECT_TRUE(page.contains(">1,500</td>") && page.contains(">2,0000</td>") && page.contains(">3,00</td>"));
    // Each column has the header's width and the cells' alignment, width and title of its own.
    EXPECT_TRUE(page.contains("<th style=\"text-align: left; width: 15%\">Alıcı Ünvan</th>"));
    EXPECT_TRUE(page.contains("<td style=\"text-align: left; width: 6%\" title=\"Alıcı Unvan\">Demir &amp;"));
    EXPECT_TRUE(page.contains("<th style=\"text-align: left; width: 4%\" title=\"Satır Bazı İsk.\">"));
    EXPECT_TRUE(page.contains("<td style=\"text-align: left; width: 18%\" title=\"Mal Cinsi1\">"));
    EXPECT_TRUE(page.contains("<td style=\"text-align: right; width: 12%\">1,500</td>"));
    // The same pool shown as exports. These have columns of their own, and the quantity shipped,
    // which is not set in the document, appears as zero with the three places of a quantity.
    const QString exports = VUK431ResultPage(filter, vuk431detIhracat, pool, decimals);
    EXPECT_TRUE(exports.contains("<th style=\"text-align: left; width: 5%\">Fiili İhracat Miktarı</th>"));
    EXPECT_TRUE(exports.contains("title=\"Alıcı Vergi TCKNo\""));
    EXPECT_TRUE(exports.contains("<td style=\"text-align: left; width: 5%\">0,000</td>"));
    // A foreign-trade line's quantity stands as it was read, with a decimal comma.
    EXPECT_TRUE(exports.contains("<td style=\"text-align: right; width: 12%\">1,5</td>"));
    // The lines are in a block that is hidden at first, and the call that opens it names the same
    // prefix and number as the block's id. If the two ever differed, the lines could not be
    // unfolded.
    EXPECT_TRUE(page.contains("<div id=\"IDetailSatisFaturaDetail1\" style=\"display:none\">"));
    EXPECT_TRUE(page.contains("CollapseExpand('IDetailSatisFaturaDetail', 1, this)"));

    // A quantity that is no number cannot be given three places, so the sales page fails as a
    // whole instead of showing a zero. The recipes have no page: the result is empty, and the
    // faulty text is not even looked at.
    pool.documents[0].BelgeTraList[0].MalMiktarStr = "bir";
    EXPECT_THROW(VUK431ResultPage(filter, vuk431detSatisFat, pool, decimals), EConvertError);
    EXPECT_EQ(VUK431ResultPage(filter, vuk431detUretimRecete, pool, decimals), "");
}

// A title's plain letters stay plain in capitals: an i of them is never a dotted capital.
TEST(EKayitSayfasi, EachKindsTitleIsItsWordsInCapitals)
{
    const std::vector<std::pair<TVUK431DetayKayitTipi, QString>> titles{{vuk431detSatisFat, "SATIS FATURALARI"},
                                                                        {vuk431detAlisFat, "ALIS FATURALARI"},
                                                                        {vuk431detIthalat, "ITHALAT KAYITLARI"},
                                                                        {vuk431detIhracat, "IHRACAT KAYITLARI"},
                                                                        {vuk431detStok, "STOKLAR"},
                                                                        {vuk431detUretimGirdi, "URETIM GIRDILERI"},
                                                                        {vuk431detUretimCikti, "URETIM CIKTILARI"}};
    EKayitPool pool;
    // One empty document and one empty card, so that kinds that show documents and kinds that show
    // stock both have something to make a table of.
    pool.documents.push_back({});
    pool.stocks.push_back({});
    const TNDSVal decimals{};
    for (const auto& [kind, title] : titles) {
        // The title is looked for together with the end of its cell, so it has to be the complete
        // text and not the beginning of a longer one.
        const QString page = VUK431ResultPage({.DetailType = kind}, kind, pool, decimals);
        EXPECT_TRUE(page.contains(">" + title + "</th>")) << title.toStdString();
    }
}

TEST(EKayitSayfasi, StockRecordsAreOneTable)
{
    EKayitPool pool;
    pool.stocks.push_back({.StokKodu = "S1", .MGrup = "G&1"});
    // Just the opening is given, 3 at 2.5, so the 7,50 on the page is worked out as their product
    // and shown with the two places of an amount.
    pool.stocks.back().DonemData = {.DevirMik = 3, .DevirFiat = 2.5};
    TNDSVal decimals{};
    decimals[ndstTutar] = 2;
    const QString page = VUK431ResultPage({}, vuk431detStok, pool, decimals);
    // The filter has no dates here, and the page has no table for them. The production inputs,
    // asked for at the end with the same card, are shown as a table with the id "Doc".
    EXPECT_FALSE(page.contains("id=\"Date\""));
    EXPECT_TRUE(page.contains("<div id=\"VUK4310\""));
    EXPECT_TRUE(page.contains("<th style=\"text-align: left; width: 6%\" title=\"Mali Grup\">Mali Grup</th>"));
    EXPECT_TRUE(page.contains("<td style=\"text-align: left; width: 5%\">S1</td>"));
    EXPECT_TRUE(page.contains("<td style=\"text-align: right; width: 10%\" title=\"Devir Tutarı\">7,50</td>"));
    EXPECT_TRUE(page.contains(">7,50</td>"));
    EXPECT_TRUE(page.contains(">G&amp;1</td>"));
    EXPECT_TRUE(VUK431ResultPage({}, vuk431detUretimGirdi, pool, decimals).contains("<table id=\"Doc\">"));
}

// The grids give a document's taxes and costs the decimals of a quantity, unlike the page and the workbook.
TEST(EKayitGrid, FiguresShowWithTheDecimalsOfTheirColumn)
{
    // Quantities get 3 places, amounts 2 and prices 4, so the text of one figure, 12.5, tells
    // which of the three a column uses: 12,500 or 12,50 or 12,5000.
    NumberDisplay display;
    display.places[ndstMiktar] = 3;
    display.places[ndstTutar] = 2;
    display.places[ndstFiyat] = 4;
    // Finds a column by its caption and shows 12.5 as that column would. A caption that does not
    // exist gives "no column", which fails the comparison with a clear text. The kind is always
    // import, hence the wording of the captions below.
    const auto shown = [&](ERecordFamily family, bool lines, const QString& caption) {
        for (const TableColumn& column : EKayitGridColumns(family, lines, KindOf(vuk431detIthalat))) {
            if (column.Title.Text() == caption)
                return CellFormat(column, CellType::Auto, display).Text(12.5);
        }
        return QString("no column");
    };
    using enum ERecordFamily;
    // `lines` chooses between the columns of the documents and those of their lines. The expected
    // texts put KDV, costs and the discount below the invoice at three places, while the grand
    // total and the line amounts have two.
    const struct {
        ERecordFamily family;
        bool lines;
        const char* caption;
        const char* text;
    } cases[]{
        {Invoice, false, "KDV", "12,500"},
        {Invoice, false, "Maliyet -2", "12,500"},
        {Invoice, false, "Genel Toplam", "12,50"},
        {Invoice, true, "Birim Fiyat", "12,5000"},
        {Invoice, true, "Tutar", "12,50"},
        {ForeignTrade, false, "Fiili İthalat Miktarı", "12,500"},
        {ForeignTrade, false, "Fat.Alt.İsk-1", "12,500"},
        {ForeignTrade, false, "Genel Toplam", "12,50"},
        {ForeignTrade, true, "Brüt Miktar", "12,500"},
        {ForeignTrade, true, "Birim Fiyat", "12,5000"},
        {ForeignTrade, true, "Tutar", "12,50"},
        {Stock, false, "Devir Tutarı", "12,50"},
        {Stock, false, "Dönem Sonu Mik", "12,500"},
        {Stock, false, "Dönem Sonu Maliyet", "12,50"},
        {Recipe, true, "Miktar", "12,500"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(shown(each.family, each.lines, QString::fromUtf8(each.caption)), QString::fromUtf8(each.text))
            << each.caption;
    // With this setting the zeros at the end are dropped, whatever the places say. It takes effect
    // in `shown` because that holds `display` by reference, and it still applies to the check at
    // the end.
    display.kind = notSifirGosterme;
    EXPECT_EQ(shown(Invoice, false, "Genel Toplam"), "12,5");

    // A line's quantity, kept as the file's text, is a number in the grid of every document kind.
    EKayitPool pool;
    pool.documents.push_back({});
    pool.documents[0].BelgeTraList.push_back({.MalMiktarStr = "1.5"});
    for (const ERecordFamily family : {Invoice, ForeignTrade}) {
        // The line source shows the lines of one document of its master, so the document has to be
        // chosen before a value is asked for. The quantity is field 3 for invoices and 6 for
        // foreign trade, where the customs code and two weights come before it.
        const EKayitMasterSource master(pool, family);
        EKayitDetailSource lines(master);
        lines.SetMasterRecordIndex(0);
        const int field = family == Invoice ? 3 : 6;
        // The value must be the number 1.5 and not the text "1.5", since a text would not be shown
        // with the decimal comma of a figure.
        EXPECT_EQ(lines.Value(field, 0), Variant(1.5));
        EXPECT_EQ(shown(family, true, "Mal Miktarı"), "12,5");
    }
}

} // namespace
} // namespace tavelmor
