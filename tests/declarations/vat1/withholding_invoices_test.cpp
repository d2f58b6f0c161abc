#include "declarations/vat1/withholding_invoices.h"

#include "core/db/sql.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/vat1/kdv1_form.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/fill_questions.h"
#include "support/other_station.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

/// The invoices read, each as the text given, one after the other.
template <typename Text>
QString Listed(const std::vector<WithholdingInvoice>& invoices, Text text, const QString& separator)
{
    QStringList list;
    for (const WithholdingInvoice& invoice : invoices)
        list << text(invoice);
    return list.join(separator);
}

/// An invoice as the annex lists it: its number, withholding ratio and operation code.
QString RatioAndCode(const WithholdingInvoice& invoice)
{
    return invoice.number + ' ' + invoice.ratio + ' ' + invoice.operationType;
}

/// Three sales invoices of May 2025 with a withholding, whose ratios differ, so that what one invoice leaves behind
/// would show in the next; and one of June, one without a withholding and a purchase, which are no part of May's.
class WithholdingInvoices : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(uR"(
            INSERT INTO TBLSFATUPRM (SUBE_KODU, FAT_ALTM2_VARMI, FAT_ALTM2_TANIM, TEVKIFATORANIPAY,
                                     TEVKIFATORANIPAYDA) VALUES (0, 'E', 'TEVKİFAT', 0, 0);
            INSERT INTO TBLTEVKIFATKOD (SUBE_KODU, OZELKOD, PAY, PAYDA, I_YEDEK3)
                VALUES (0, 'A', 5, 10, '603'), (-1, 'A', 7, 10, '699'), (-1, 'B', 3, 10, '604');
            INSERT INTO TBLEFATSERI (SUBE_KODU, SERI, C_YEDEK1) VALUES (0, 'ABC', 'A');
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI)
                VALUES ('C1', REPEAT('Ü', 100), '1111111111'), ('C2', 'İKİNCİ LTD.', '2222222222'),
                       ('C3', 'ÜÇÜNCÜ', NULL);
            INSERT INTO TBLCASABITEK (CARI_KOD, TCKIMLIKNO) VALUES ('C3', '12345678901');
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, BRUTTUTAR, GEN_ISK1T, KDV,
                                    FAT_ALTM2, KOD2, GIB_FATIRS_NO)
                VALUES (0, '1', 'F1', 'C1', '2025-05-10', 1100.4, 0.4, 200, -90, 'A', NULL),
                       (0, '1', 'F2', 'C2', '2025-05-15', 500, 0, 100, -90, NULL, 'ABC2025000000002'),
                       (0, '1', 'F3', 'C3', '2025-05-20', 800, 0, 160, -40, 'B', NULL),
                       (0, '1', 'F4', 'C1', '2025-06-01', 500, 0, 100, -90, NULL, NULL),
                       (0, '1', 'F5', 'C1', '2025-05-11', 500, 0, 100, 0, NULL, NULL),
                       (0, '2', 'A1', 'C1', '2025-05-12', 500, 0, 100, -90, NULL, NULL);
            INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                                  STHAR_GCMIK, STHAR_KDV)
                VALUES (9001, 0, 'S', 'F1', '1', 'C1', 400, 1, 20), (9002, 0, 'S', 'F1', '1', 'C1', 500, 1, 20),
                       (9003, 0, 'S', 'F1', '1', 'C1', 100.2, 2, 10), (9004, 0, 'S', 'F2', '1', 'C2', 500, 1, 20),
                       (9005, 0, 'S', 'F3', '1', 'C3', 300, 1, 10), (9006, 0, 'S', 'F3', '1', 'C3', 500, 1, 18),
                       (9007, 0, 'S', 'F4', '1', 'C1', 500, 1, 20), (9008, 0, 'S', 'F5', '1', 'C1', 500, 1, 20),
                       (9009, 0, 'S', 'A1', '2', 'C1', 500, 1, 20),
                       (9010, 0, 'S', 'F1', '1', 'C1', 100, 1, 20);
            INSERT INTO TBLKALEMDETAY (REFINCKEYNO, TABLOTIPI, STHAR_TEVKIFAT, F_YEDEK1, F_YEDEK2)
                VALUES (9001, '1', -50, 5, 10), (9002, '1', -40, 4, 10), (9003, '1', 0, 0, 0),
                       (9005, '1', 0, 0, 0), (9009, '1', -90, 9, 10),
                       (9010, '1', -10, 0, 10);
        )"_qs);
    }

    /// Registers VAT return 1 of May, version 45, and opens its window.
    std::unique_ptr<TFrmBeyannameKDV1> OpenTheMayReturn()
    {
        Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                        DONEMTIPI, VERGIDAIRENO, DURUM)
               VALUES ('000000000000001', 0, '45', 2025, 5, 2025, 5, 0, '034251', 0))");
        auto window =
            std::make_unique<TFrmBeyannameKDV1>(ProgramContext{}, TBeyannameBaseData::Read("000000000000001"),
                                                DeclarationVersion::Find(TBeyannameTipi::btKDV1, "45")->Descriptor());
        window->Show();
        return window;
    }

    static WithholdingInvoiceOptions May(bool vatFromWithholding = true)
    {
        return {.from = {2025, 5, 1}, .to = {2025, 5, 31}, .branch = 0, .vatFromWithholding = vatFromWithholding};
    }

    static QString Text(const std::vector<WithholdingInvoice>& invoices)
    {
        QStringList rows;
        for (const WithholdingInvoice& invoice : invoices) {
            rows << QStringList{invoice.name.left(3) + QString::number(invoice.name.size()),
                                invoice.tcKimlikNo,
                                invoice.vergiNo,
                                invoice.number,
                                invoice.documentType,
                                invoice.date.toString(Qt::ISODate),
                                Variant(invoice.base).AsString(),
                                QString::number(invoice.vatRate),
                                Variant(invoice.vat).AsString(),
                                Variant(invoice.withheld).AsString(),
                                invoice.ratio,
                                invoice.operationType}
                        .join('|');
        }
        return rows.join('\n');
    }
};

TEST_F(WithholdingInvoices, EachInvoiceStartsAfreshFromTheParametersRatio)
{
    // F1: the branch's own code A (5/10) gives way to its lines: withholdings of 50 at 5/10 and 40 at 4/10 stand
    // for VAT of 100 each, a last one of 10 without a ratio for none and no ratio of its own, so the code's stands;
    // and the line of 200.40 without a withholding leaves the base 1,100 - 200.40. F2 has no code and no
    // detail: the default 9/10, its e-archive number and kind, the base its net amount. F3 takes code B of every
    // branch, 3/10, and the line without withholding of 300 out of its base.
    EXPECT_EQ(Text(ReadWithholdingInvoices(May())),
              u"ÜÜÜ100||1111111111|F1|Kağıt Fatura|2025-05-10|899,6|20|200|100|5/10|603\n"
              u"İKİ11||2222222222|ABC2025000000002|E-Arşiv Fatura|2025-05-15|500|20|100|90|9/10|\n"
              u"ÜÇÜ6|12345678901||F3|Kağıt Fatura|2025-05-20|500|18|133,33333333|40|3/10|604"_qs);

    // Read twice, the same; the invoices' own VAT when it is not worked out from the withholding; the module's own
    // number when asked for.
    EXPECT_EQ(Text(ReadWithholdingInvoices(May())), Text(ReadWithholdingInvoices(May())));
    WithholdingInvoiceOptions own = May(false);
    own.ownInvoiceNumber = true;
    const std::vector<WithholdingInvoice> invoices = ReadWithholdingInvoices(own);
    ASSERT_EQ(invoices.size(), 3u);
    EXPECT_EQ(invoices[0].vat, Decimal(200));
    EXPECT_EQ(invoices[1].vat, Decimal(100));
    EXPECT_EQ(invoices[1].number, "F2");
    EXPECT_EQ(invoices[2].vat, Decimal(160));
}

TEST_F(WithholdingInvoices, AReturnIsNoneOfTheInvoicesWithAWithholding)
{
    // May's returns of F2's sale and of A1's purchase carry the withholding of the invoice they return.
    Sql(uR"(
        INSERT INTO TBLAFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
            VALUES (0, 'TEVKİFAT', 0, 0);
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, BRUTTUTAR, KDV, FAT_ALTM2)
            VALUES (0, '2', 'R1', 'C2', '2025-05-25', 4, 200, 40, -36), (0, '1', 'R2', 'C1', '2025-05-26', 5, 100, 20, -18);
        INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                              STHAR_GCMIK, STHAR_KDV)
            VALUES (9101, 0, 'S', 'R1', '2', 'C2', 200, 1, 20), (9102, 0, 'S', 'R2', '1', 'C1', 100, 1, 20);
    )"_qs);
    const auto number = [](const WithholdingInvoice& invoice) { return invoice.number; };
    EXPECT_EQ(Listed(ReadWithholdingInvoices(May()), number, " "), "F1 ABC2025000000002 F3");
    WithholdingInvoiceOptions purchases = May();
    purchases.side = InvoiceSide::Purchases;
    EXPECT_EQ(Listed(ReadWithholdingInvoices(purchases), number, " "), "A1");
}

TEST_F(WithholdingInvoices, AWithholdingAtTheFootAloneIsOfTheWholeInvoiceThoughEachLineHasADetail)
{
    // M1, a purchase of 12,500 less a discount of 500, has its 1,200 withheld at its foot alone; both its lines carry
    // a detail without a withholding, as an exemption or a dispatch leaves one. Its base is its net 12,000, as without
    // details, where taking out every line left 12,000 - 12,500. M2 withholds on one line of two: the other leaves.
    Sql(uR"(
        INSERT INTO TBLAFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
            VALUES (0, 'TEVKİFAT', 5, 10);
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, BRUTTUTAR, GEN_ISK1T, KDV, FAT_ALTM2)
            VALUES (0, '2', 'M1', 'C2', '2025-05-20', 12500, 500, 2400, -1200),
                   (0, '2', 'M2', 'C2', '2025-05-21', 3000, 0, 600, -200);
        INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                              STHAR_GCMIK, STHAR_KDV)
            VALUES (9201, 0, 'S', 'M1', '2', 'C2', 10000, 1, 20), (9202, 0, 'S', 'M1', '2', 'C2', 1250, 2, 20),
                   (9203, 0, 'S', 'M2', '2', 'C2', 2000, 1, 20), (9204, 0, 'S', 'M2', '2', 'C2', 1000, 1, 20);
        INSERT INTO TBLKALEMDETAY (REFINCKEYNO, TABLOTIPI, STHAR_TEVKIFAT, F_YEDEK1, F_YEDEK2)
            VALUES (9201, '1', 0, 0, 0), (9202, '1', 0, 0, 0), (9203, '1', -200, 5, 10), (9204, '1', 0, 0, 0);
    )"_qs);
    WithholdingInvoiceOptions purchases = May();
    purchases.side = InvoiceSide::Purchases;
    const auto baseAndWithheld = [](const WithholdingInvoice& invoice) {
        return invoice.number + ' ' + Variant(invoice.base).AsString() + ' ' + Variant(invoice.withheld).AsString();
    };
    EXPECT_EQ(Listed(ReadWithholdingInvoices(purchases), baseAndWithheld, "; "),
              "A1 500 90; M1 12000 1200; M2 2000 200");
}

TEST_F(WithholdingInvoices, WithoutTheWithholdingInTheParametersNothingIsRead)
{
    Sql("UPDATE TBLSFATUPRM SET FAT_ALTM2_TANIM = 'İSKONTO'");
    EXPECT_THROW(ReadWithholdingInvoices(May()), ENoWithholdingParameters);
    Sql("DELETE FROM TBLSFATUPRM");
    EXPECT_THROW(ReadWithholdingInvoices(May()), ENoWithholdingParameters);
}

TEST_F(WithholdingInvoices, WithAllBranchesEachBranchsInvoicesComeWithItsOwnCodesInTheOrderOfTheirDates)
{
    // Branch 1 has the withholding in its parameters and a code A of its own, 2/10; branch 2 has no parameters, so
    // its invoice has no place in the annex.
    Books().AddBranch(testCompany, {1, "İzmir"});
    Books().AddBranch(testCompany, {2, "Bursa"});
    Sql(uR"(
        INSERT INTO TBLSFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
            VALUES (1, 'TEVKİFAT', 0, 0);
        INSERT INTO TBLTEVKIFATKOD (SUBE_KODU, OZELKOD, PAY, PAYDA, I_YEDEK3) VALUES (1, 'A', 2, 10, '606');
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, BRUTTUTAR, KDV, FAT_ALTM2, KOD2)
            VALUES (1, '1', 'G1', 'C2', '2025-05-12', 300, 60, -12, 'A'),
                   (2, '1', 'H1', 'C2', '2025-05-13', 300, 60, -12, 'A');
        INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                              STHAR_GCMIK, STHAR_KDV)
            VALUES (9201, 1, 'S', 'G1', '1', 'C2', 300, 1, 20), (9202, 2, 'S', 'H1', '1', 'C2', 300, 1, 20);
    )"_qs);
    const auto rows = [](const std::vector<WithholdingInvoice>& invoices) {
        return Listed(invoices, RatioAndCode, ", ");
    };
    WithholdingInvoiceOptions all = May();
    all.allBranches = true;
    EXPECT_EQ(rows(ReadWithholdingInvoices(all)), "F1 5/10 603, G1 2/10 606, ABC2025000000002 9/10 , F3 3/10 604");
    EXPECT_EQ(rows(ReadWithholdingInvoices(May())), "F1 5/10 603, ABC2025000000002 9/10 , F3 3/10 604");

    // Without the withholding in the head office's parameters, the branch's invoices are still listed; without it
    // in any branch's, nothing is read.
    Sql("DELETE FROM TBLSFATUPRM WHERE SUBE_KODU = 0");
    EXPECT_EQ(rows(ReadWithholdingInvoices(all)), "G1 2/10 606");
    Sql("DELETE FROM TBLSFATUPRM");
    EXPECT_THROW(ReadWithholdingInvoices(all), ENoWithholdingParameters);
}

/// "Tüm Verileri Getir" of the return asks whether the partial-withholding annex comes from the invoices before it
/// reads anything: a definition made while the question stands is read, and the annex takes the invoices that the
/// fill read, without asking again.
TEST_F(WithholdingInvoices, TheReturnsFillAsksBeforeItReadsAndGivesTheAnnexTheInvoices)
{
    const auto window = OpenTheMayReturn();
    QList<Notice> questions = FillAnsweringYes(*window, [this] {
        Sql("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER)"
            " VALUES ('000000000000001', 'txtBynDuzSoyadi', 0, 'YILMAZ')");
    });
    questions.removeIf([](const Notice& notice) { return !notice.IsQuestion(); });
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].Holds(Message{10645}));
    EXPECT_EQ(window->FindComponent("txtBynDuzSoyadi")->Text(), "YILMAZ");
    const TableView& annex = *window->Find<TableView>("cxgrdtblvwKismiTevUygKap");
    QStringList numbers;
    for (int row = 0; row < annex.RecordCount(); ++row)
        numbers << annex.ValueAt("clKismiTevUygKapBelgeSeri", row).AsString();
    EXPECT_EQ(numbers.join(' '), "F1 ABC2025000000002 F3");
}

/// The invoices cannot be read during the return's fill: the user is told why in the failed read's own words, where the
/// failed statement undid the fill's whole reading and the user was told only that the run could not be completed.
TEST_F(WithholdingInvoices, AFailedReadOfTheInvoicesDuringTheReturnsFillIsToldInItsOwnWords)
{
    Sql("ALTER VIEW KALEMDETAY RENAME TO KALEMDETAY_YOK");
    const auto window = OpenTheMayReturn();
    QList<Notice> notices = FillAnsweringYes(*window, [] {});
    notices.removeIf([](const Notice& notice) { return notice.IsQuestion(); });
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].kind, MessageKind::Error);
    EXPECT_TRUE(notices[0].text.contains("kalemdetay")) << qPrintable(notices[0].text);
    EXPECT_EQ(window->Find<TableView>("cxgrdtblvwKismiTevUygKap")->RecordCount(), 0);
}

/// Another station books a May invoice with a withholding while the return's fill reads: the annex takes the invoices
/// as the books stood when the fill began, as the parameters' balances are read, so that the annex does not list an
/// invoice whose tax the return's accounts do not hold.
TEST_F(WithholdingInvoices, TheReturnsFillReadsTheInvoicesAsTheBooksStoodWhenItBegan)
{
    const auto window = OpenTheMayReturn();
    Transaction other;
    // The invoices' statement alone reads the invoices, and waits for the other station's.
    Execute("LOCK TABLE TBLFATUIRS IN ACCESS EXCLUSIVE MODE");
    Execute(R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, BRUTTUTAR, GEN_ISK1T, KDV,
                                      FAT_ALTM2, KOD2)
               VALUES (0, '1', 'F6', 'C2', '2025-05-25', 500, 0, 100, -90, 'A');
               INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                                     STHAR_GCMIK, STHAR_KDV)
               VALUES (9011, 0, 'S', 'F6', '1', 'C2', 500, 1, 20))");
    messages.AnswerNext(Answer::Yes);
    window->TumVerileriGetir();
    EXPECT_TRUE(WaitForLockWaiters(database));
    other.Commit();
    window->WaitForRun();
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions[0].Holds(Message{10645}));
    const TableView& annex = *window->Find<TableView>("cxgrdtblvwKismiTevUygKap");
    QStringList numbers;
    for (int row = 0; row < annex.RecordCount(); ++row)
        numbers << annex.ValueAt("clKismiTevUygKapBelgeSeri", row).AsString();
    EXPECT_EQ(numbers.join(' '), "F1 ABC2025000000002 F3");
}

} // namespace
} // namespace tavelmor
