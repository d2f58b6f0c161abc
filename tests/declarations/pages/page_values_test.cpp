/*
 * Checks what stands behind the declaration pages: sums over the ledger, fiscal months, account
 * masks, stored values and margins, period keys and the printed page. The PageValues tests work on
 * the company database that the fixture seeds, so their expected figures come from its voucher
 * lines, while the plain TEST cases need no rows and feed strings or small XML definitions
 * straight to the functions. Text typed or picked becomes an account mask, a mask and its months
 * become a sum, and a definition's values become boxes that a print job sets on paper. Tests of
 * two stations rely on one transaction staying open until the other has been seen to wait.
 */
#include "core/db/sql.h"
#include "declarations/pages/ledger_sums.h"
#include "declarations/pages/page_pick_list.h"
#include "declarations/pages/page_print.h"
#include "declarations/pages/page_text.h"
#include "declarations/pages/stored_values.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "ui/forms/form_registry.h"
#include "ui/workbook/print_job.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

class PageValues : public CompanyTest {
protected:
    // The vouchers all carry number 1, so only year and month tell them apart. Each one balances:
    // March 2025 has 1000 + 800 on side '1' against 50 + 1750 on side '2'. A line added for a new
    // test changes the sums expected in several others.
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES
                 ('191', 'A', 'A', 'B', '19', 'İndirilecek KDV'), ('191-01', 'M', 'A', 'B', '19', 'Yurt içi'),
                 ('191-02', 'M', 'A', 'B', '19', 'İthalat'), ('320', 'M', 'P', 'A', '32', 'Satıcılar');
               INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
                 VALUES (2025, 3, '1', 'M', 0), (2025, 4, '1', 'M', 0), (2024, 3, '1', 'M', 0);
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
                 (2025, 3, '1', 1, '191-01', '2025-03-10', '1', 1000, 0), (2025, 3, '1', 2, '191-02', '2025-03-10', '1', 800, 0),
                 (2025, 3, '1', 3, '191-01', '2025-03-11', '2', 50, 0), (2025, 3, '1', 4, '320', '2025-03-10', '2', 1750, 0),
                 (2025, 4, '1', 1, '191-01', '2025-04-10', '1', 300, 0), (2025, 4, '1', 2, '320', '2025-04-10', '2', 300, 0),
                 (2024, 3, '1', 1, '191-01', '2024-03-10', '1', 99, 0), (2024, 3, '1', 2, '320', '2024-03-10', '2', 99, 0))");
    }
};

TEST_F(PageValues, SumsEachFieldsAccountsByItsMonthsAndSideInOneStatement)
{
    // A sum that names no side is credit less debit, so debit accounts come out negative. The
    // masks mix exact codes, "%" patterns and blanks around items, which are not part of the code.
    const QList<LedgerSum> sums{
        {"borc", "191-01;191-02", {3}, SumSide::Debit},
        {"bakiye", " 191-0% ; 191-01 ", {3, 4}}, // an account that two items name counts once
        {"satici", "320", {3}},
        {"bos", "999", {3}},
        // a main account holds the sums of those below it, which count only through it
        {"ana", "191%", {3}, SumSide::Debit},
        {"ana_ve_alt", "191-02;191", {3}, SumSide::Debit},
        {"maskesiz", "", {3}},
    };
    const QMap<QString, Decimal> totals = SumLedger(sums, 2025);
    EXPECT_EQ(totals["borc"], Decimal(1800));
    // Both 191 accounts over March and April: 50 credit less 2100 debit gives -2050. Counting
    // 191-01 once for each item that names it would give -3300.
    EXPECT_EQ(totals["bakiye"], Decimal(-(1000 + 800 - 50 + 300)));
    EXPECT_EQ(totals["satici"], Decimal(1750));
    EXPECT_EQ(totals["bos"], Decimal());
    // "191%" matches 191 as well as the two accounts below it. Adding the main account's sum to
    // theirs would give 3600.
    EXPECT_EQ(totals["ana"], Decimal(1800));
    // 191-02 is named by itself and also lies below 191; counted twice, its 800 would make this
    // 2600.
    EXPECT_EQ(totals["ana_ve_alt"], Decimal(1800));
    // The map is const, so a missing key reads as a default Decimal: zero is expected here whether
    // or not the sum has an entry.
    EXPECT_EQ(totals["maskesiz"], Decimal());
    // The year belongs to the filter: the same account and month hold 1000 in 2025 and 99 in 2024.
    // The sum after this one lists months of the year before as its fifth value; of those, only
    // March 2024 has lines, which adds the 99.
    EXPECT_EQ(SumLedger({{"eski", "191-01", {3}, SumSide::Debit}}, 2024)["eski"], Decimal(99));
    // A fiscal year that began in the year before takes its months from there.
    EXPECT_EQ(SumLedger({{"mali", "191-01", {3}, SumSide::Debit, {3, 12}}}, 2025)["mali"], Decimal(1000 + 99));
}

TEST_F(PageValues, AFiscalYearThatBeganTheYearBeforeEndsWithItsMonth)
{
    // The fiscal year now starts in July, so a month below 7 belongs to a fiscal year that began
    // in the calendar year before.
    Configure("UPDATE TBLTAVAPRM SET BASAY = 7");
    QList<int> months;
    QList<int> before;
    FiscalMonthsUpTo(3, months, before);
    EXPECT_EQ(months, (QList<int>{1, 2, 3}));
    EXPECT_EQ(before, (QList<int>{7, 8, 9, 10, 11, 12}));
    // The lists still hold the months of the first call. September lies in the fiscal year that
    // starts in the same calendar year, so the call has to empty the second list as well as refill
    // the first.
    FiscalMonthsUpTo(9, months, before);
    EXPECT_EQ(months, (QList<int>{7, 8, 9}));
    EXPECT_TRUE(before.isEmpty());
    // A period's own months are the named year's, before the fiscal year's first month too, and end with December.
    EXPECT_EQ(MonthsOfYearFrom(5, 3), (QList<int>{5, 6, 7}));
    EXPECT_EQ(MonthsOfYearFrom(1, 1), (QList<int>{1}));
    // Three months from November would run to 13; the list is cut at 12 and does not go on into
    // January.
    EXPECT_EQ(MonthsOfYearFrom(11, 3), (QList<int>{11, 12}));
}

TEST_F(PageValues, SumsTheBooksOfTheCarriedOverCompany)
{
    // The second company's tables are reached under its name in small letters, as the inserts
    // below do.
    Books().AddCompany({.name = "ESKI", .title = "Eski", .year = 2024});
    Sql(R"(INSERT INTO eski.TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES
             ('191-01', 'M', 'A', 'B', '19', 'Yurt içi'), ('320', 'M', 'P', 'A', '32', 'Satıcılar');
           INSERT INTO eski.TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (2024, 12, '1', 'M', 0);
           INSERT INTO eski.TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
             (2024, 12, '1', 1, '191-01', '2024-12-10', '1', 400, 0), (2024, 12, '1', 2, '320', '2024-12-10', '2', 400, 0))");
    const QList<LedgerSum> sums{{"txt32", "191-01", MonthsUpTo(12)}};
    // The third argument chooses whose books are read. The 400 is a debit in December, so it comes
    // out negative, and it is found only if the twelfth month is among those of MonthsUpTo(12).
    EXPECT_EQ(SumLedger(sums, 2024, "ESKI")["txt32"], Decimal(-400));
    // The same sum without a company reads the current company's 2024 books, where March's 99 is
    // the account's only line.
    EXPECT_EQ(SumLedger(sums, 2024)["txt32"], Decimal(-99));
}

TEST_F(PageValues, FindsTheFirstItemOfAMaskThatNamesNoAccount)
{
    EXPECT_EQ(MissingMaskItem("191-01;191-02"), std::nullopt);
    EXPECT_EQ(MissingMaskItem("19%;320;"), std::nullopt); // a ";" at the end is no item
    // 888 is not in the chart either, but the search stops at the first item that fails.
    EXPECT_EQ(MissingMaskItem("191-01;191-99;888"), "191-99");
    // The result is an optional holding an empty string, which differs from the nullopt of a mask
    // whose items all name accounts. A caller has to test for a value, not for text.
    EXPECT_EQ(MissingMaskItem("191-01;;320"), ""); // an empty item names nothing
    // A pattern passes if at least one account matches it, as "19%" does above; no code here
    // begins with 8.
    EXPECT_EQ(MissingMaskItem("8%"), "8%");
    // The quotes are part of the item's text. Were the item spliced into the statement as it
    // stands, its condition would hold for every account and the result would be nullopt.
    EXPECT_EQ(MissingMaskItem("191' OR '1'='1"), "191' OR '1'='1");
}

TEST_F(PageValues, KeepsOneRowAFieldAndSumsOnlyTheAnnexRowsOfTheUnit)
{
    const StoredKey key{"2025103", "KdvByn", u'S', {}};
    SaveStoredValues(key, {{"txt41", "260"}, {"txt1", "x"}});
    // Saving replaces the value of a field named again and leaves the others: txt1 is not in this
    // list, yet the read below still finds two values.
    SaveStoredValues(key, {{"txt41", "360"}});
    // The record type is part of the key, so field txt41 has one row under 'P' and another under
    // 'S'.
    SaveStoredValues({"2025103", "KdvByn", u'P', {}}, {{"txt41", "191%"}});
    EXPECT_EQ(Sql("SELECT KAYITTIP, ALANDEGER FROM TBLBEYANBASIM WHERE ALANADI = 'txt41' ORDER BY 1"), "P|191%; S|360");
    const QList<StoredValue> read = ReadStoredValues(key);
    EXPECT_EQ(read.size(), 2);

    // Annex rows of this unit and of another; a stored sign stays, a text that is no number counts nothing.
    Sql(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, ISLETME_KODU, L_YEDEK1,
                                      DUZELTMEYAPANKUL) VALUES
             ('2025103', 'KdvByn', 'S', '7440SK_Vergi#1', '100.5', session_unit(), 1, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Vergi#2', '-20', session_unit(), 2, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Vergi#3', 'abc', session_unit(), 3, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Matrah#1', '1000', session_unit(), 1, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Vergi#1', '999', session_unit() + 1, 1, 'Ek12'))");
    // 100.5 - 20 = 80.5. The text 'abc' adds nothing, the Matrah row does not match the pattern,
    // and the 999 belongs to the next unit.
    EXPECT_EQ(AnnexTotal(key, "Ek12", "%7440SK_Vergi%"), Decimal::Parse("80.5").value());
    // This unit has four annex rows, but two of them share number 1 in L_YEDEK1, so they make up
    // three. The one holding 'abc' counts as a row though it adds nothing to the total.
    EXPECT_EQ(AnnexRowCount(key, "Ek12"), 3);
    EXPECT_EQ(AnnexRowCount(key, "Ek7"), 0);
}

// Two stations print one page at once: its margins are one row, of the save that came last, whatever the timing; a
// read that meets two rows, as older saves left them, takes one, and the next save leaves one.
TEST_F(PageValues, KeepsOneRowOfAPagesPrintMarginsWhenTwoStationsSaveThemAtOnce)
{
    // The placeholder takes the form's name, "Ind" and the page number. The query does not limit
    // the number of rows, so a second row would show up in the compared text.
    const QString margins =
        "SELECT L_YEDEK1, L_YEDEK2 FROM TBLBEYANBASIM WHERE KAYNAKADI = 'KdvByn' AND BEYANKOD = '%1' ORDER BY 1";
    {
        // The first save stays uncommitted while the second starts, which fixes the order of the
        // two without relying on timing.
        Transaction first;
        SavePrintMargins("KdvByn", 1, {}, {10, 20});
        OtherStation second(database, [] { SavePrintMargins("KdvByn", 1, {}, {30, 40}); });
        EXPECT_TRUE(second.Waited());
        // The commit has to come before Finish: the other station is waiting for this transaction
        // and could not end while it is open.
        first.Commit();
        EXPECT_EQ(second.Finish(), "");
    }
    EXPECT_EQ(Sql(margins.arg("KdvBynInd1")), "30|40");

    Sql(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, L_YEDEK1, L_YEDEK2, VDKOD, ISLETME_KODU)
           VALUES ('KdvBynInd2', 'KdvByn', 'P', '', 5, 6, '', session_unit()),
                  ('KdvBynInd2', 'KdvByn', 'P', '', 7, 8, '', session_unit()))");
    // Either row will do, but left and top have to come from the same one: 5 with 8 would fail.
    const PrintMargins read = ReadPrintMargins("KdvByn", 2, {});
    EXPECT_TRUE((read.left == 5 && read.top == 6) || (read.left == 7 && read.top == 8)) << read.left << " " << read.top;
    SavePrintMargins("KdvByn", 2, {}, {9, 11});
    EXPECT_EQ(Sql(margins.arg("KdvBynInd2")), "9|11");
}

TEST_F(PageValues, TheOlderParametersFormTakesEachLinesBalanceOfTheMonth)
{
    TBasisKovForm* window =
        ProgramRegistration::Find("TKdvParForm")->Run(ProgramContext{.module = 12, .program = 239}, false);
    ASSERT_NE(window, nullptr);
    // ASSERT_TRUE returns from the function it stands in, here the lambda, so a failed entry is
    // reported by name and the test goes on to the next field.
    const auto enter = [&](const char* name, const QString& value) {
        ASSERT_TRUE(EnterValue(*window->FindComponent(name), value)) << name;
    };
    enter("AYKODU", "03"); // the month's number names the month's columns, however it is typed
    enter("kdv1_mkod", "320");
    enter("Kdv1_oran", "20");
    enter("kdv2", "5");
    enter("Kdv2_oran", "0");
    enter("BU_DONEM_INDIRILECEK_MKOD", "191-01");
    enter("ILAVE_KDV", "7");
    // The results are read from the table, not from the window, so this click has to both compute
    // and store them.
    ClickComponent(*window->FindComponent("Hesapla"));
    // Account 320 has 1750 in March, and at 20 percent its base is 1750 * 100 / 20 = 8750. The 5
    // typed with rate 0 gets base 0 instead of a division by zero. Account 191-01 gives 1000 - 50
    // = 950, positive here although SumLedger without a side would give -950. trim_scale drops
    // trailing zeros so that the numbers compare as text.
    EXPECT_EQ(
        Sql("SELECT AYKODU, trim_scale(KDV1), trim_scale(KDV1_MATRAH), trim_scale(KDV2), trim_scale(KDV2_MATRAH), "
            "trim_scale(TESLIM_HIZMET), trim_scale(BU_DONEM_INDIRILECEK), trim_scale(ILAVE_KDV) FROM TBLKDVBEYAN"),
        "03|1750|8750|5|0|8750|950|7");
    // An account that is not in the chart keeps the keyboard.
    EXPECT_THROW(EnterValue(*window->FindComponent("kdv3_mkod"), "999"), EAbort);
    // The refused account is taken out again so that the window does not close with an invalid
    // entry in the field.
    window->FindComponent("kdv3_mkod")->SetText("");
    window->close();
}

TEST(PagePickList, TurnsTheAccountsChosenInThePickListIntoAMask)
{
    // Brackets and quotes fall away and commas become the mask's semicolons.
    EXPECT_EQ(MaskOfChosenAccounts("('100','102','191-01')"), "100;102;191-01");
    EXPECT_EQ(MaskOfChosenAccounts("'600'"), "600");
    EXPECT_EQ(MaskOfChosenAccounts("320"), "320");
}

TEST(PagePickList, OffersEachRowWithAValueForEachCaption)
{
    const Definition definition =
        Definition::Load(R"(<Beyanname><BynRehber Id="VD" Cols="Kod;Vergi Dairesi;&quot;Eski Kod&quot;">
        <Satir Alanlar="01;Birinci"/><Satir Alanlar=""/><Satir/><Satir Alanlar="02;İkinci;X;fazla"/></BynRehber></Beyanname>)");
    QStringList captions;
    // The captions come back through the pointer, and their number sets the width of each row. Of
    // the four Satir elements, the one with empty Alanlar and the one without the attribute give
    // no row.
    const QList<QStringList> rows = DefinitionListRows(definition.Rehberler()[0], &captions);
    EXPECT_EQ(captions, (QStringList{"Kod", "Vergi", "Dairesi", "Eski Kod"})); // a blank divides, quotes hold
    ASSERT_EQ(rows.size(), 2);
    // Two values under four captions: the row is filled up with empty texts, so each caption has a
    // cell to read.
    EXPECT_EQ(rows[0], (QStringList{"01", "Birinci", "", ""}));
    EXPECT_EQ(rows[1], (QStringList{"02", "İkinci", "X", "fazla"}));
}

TEST(PageKeys, FindThePeriodBefore)
{
    // A key is the year, one digit for the kind of period, then two digits for each month: 2025,
    // 1, 03.
    EXPECT_EQ(PreviousPeriodKey("2025103"), "2025102");
    // January has no earlier month within its year, and its own key comes back. The first quarter,
    // below, gives an empty key instead, so a caller has to expect both.
    EXPECT_EQ(PreviousPeriodKey("2025101"), "2025101");
    EXPECT_EQ(PreviousPeriodKey("2025112"), "2025111");
    EXPECT_EQ(PreviousPeriodKey("20252040506"), "20252010203"); // the months before the first
    EXPECT_EQ(PreviousPeriodKey("20252101112"), "20252070809");
    // The months 12, 11, 12 become 09, 10, 11. Taking three from each of them would give 09, 08,
    // 09.
    EXPECT_EQ(PreviousPeriodKey("20252121112"), "20252091011");
    EXPECT_EQ(PreviousPeriodKey("20252010203"), "");
}

TEST(PageKeys, ThePeriodsDaysRunFromItsFirstMonthToItsLast)
{
    const struct {
        int year, first, last;
        QDate start, end;
    } cases[] = {
        {2025, 3, 3, QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {2024, 1, 3, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {2024, 12, 2, QDate(2023, 12, 1), QDate(2024, 2, 29)}, // across the year's end, the year it ends in
        {2025, 11, 1, QDate(2024, 11, 1), QDate(2025, 1, 31)},
    };
    for (const auto& [year, first, last, start, end] : cases) {
        // The year given is the one the period ends in. A first month greater than the last, as 12
        // is to 2, moves the start into the year before, and the end is the last day of its month:
        // 29 February in 2024.
        const PeriodDays days = PeriodDaysOf(year, first, last);
        EXPECT_EQ(days.start, start) << first;
        EXPECT_EQ(days.end, end) << last;
    }
}

TEST(PagePrint, PutsEachPrintableValueInItsBoxesInMillimetres)
{
    // The first page varies the type, the alignment and the spelling of YkrSupport, and ends with
    // a label, a fixed field and one with PrintSupport "H", which print nothing. The second page
    // is about amounts that are empty, zero or round to zero.
    const Definition definition = Definition::Load(R"(<Beyanname type="kdv">
        <Sayfa Index="0"><Table><Row>
          <Col ObjType="Txt" Id="a" DataTyp="Dbl" YkrSupport="True" PosX="20" PosY="30" PosDecX="500" PosLen="40" Value="1.234,56"/>
          <Col ObjType="Txt" Id="b" DataTyp="Dbl" YkrSupport="1" PosX="20" PosY="40" PosLen="40" Value="-12,30"/>
          <Col ObjType="Txt" Id="c" DataTyp="Dbl" YkrSupport="false" PosX="20" PosY="50" PosLen="40" Value=" 7 "/>
          <Col ObjType="Txt" Id="d" DataTyp="Int" PosX="20" PosY="60" PosLen="10" Value="3"/>
          <Col ObjType="Chb" Id="e" DataTyp="Str" PosX="20" PosY="70" PosLen="4" Value="X"/>
          <Col ObjType="Lbl" Caption="never" DataTyp="Str" PosX="20" PosY="80" PosLen="4"/>
          <Col ObjType="Fix" Id="f" DataTyp="Str" PosX="20" PosY="80" PosLen="4" Value="never"/>
          <Col ObjType="Txt" Id="g" DataTyp="Str" PrintSupport="H" PosX="20" PosY="80" PosLen="4" Value="never"/>
        </Row></Table></Sayfa>
        <Sayfa Index="1"><Table><Row>
          <Col ObjType="Txt" Id="h" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="0" PosLen="30" Value=""/>
          <Col ObjType="Txt" Id="i" DataTyp="Dbl" YkrSupport="0" PosX="0" PosY="10" PosLen="30" Value="1"/>
          <Col ObjType="Txt" Id="j" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="20" PosLen="30" Value="0"/>
          <Col ObjType="Txt" Id="k" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="30" PosLen="30" Value="0,004"/>
          <Col ObjType="Txt" Id="l" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="40" PosLen="30" Value="0,05"/>
          <Col ObjType="Txt" Id="m" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="50" PosLen="30" Value="-0,50"/>
          <Col ObjType="Txt" Id="n" DataTyp="Dbl" YkrSupport="True" PosX="0" PosY="60" PosLen="30" Value="-0,004"/>
        </Row></Table></Sayfa></Beyanname>)");
    // Writes a box as text@x,y+width:alignment. The height is left out, so these checks do not
    // cover it.
    const auto shown = [](const QList<PrintedBox>& boxes) {
        QStringList texts;
        for (const PrintedBox& box : boxes)
            texts << QString("%1@%2,%3+%4:%5")
                         .arg(box.text)
                         .arg(box.box.x())
                         .arg(box.box.y())
                         .arg(box.box.width())
                         .arg(box.alignment == Qt::AlignRight  ? "R"
                              : box.alignment == Qt::AlignLeft ? "L"
                                                               : "C");
        return texts.join(" ");
    };
    // Page numbers start at 1 while Index starts at 0. The margins 5 and 10 are added to each
    // position, and PosDecX 500 adds another 0.5: 20 + 5 + 0.5 = 25.5. With YkrSupport, the last
    // 10 of the width go to the two decimals, in a box 9 wide: 40 becomes 30 and 9. Without it, "
    // 7 " is trimmed and keeps the full 40.
    EXPECT_EQ(shown(PagePrint(definition, 1, 5, 10)),
              "1.234@25.5,40+30:R 56@55.5,40+9:R -12@25,50+30:R 30@55,50+9:R 7@25,60+40:R 3@25,70+10:C X@25,80+4:L");
    // Empty, 0, 0,004 and -0,004 leave no box, as none has a kuruş to show. -0,50 keeps its sign
    // on the lira part, where a plain integer zero would lose it.
    EXPECT_EQ(shown(PagePrint(definition, 2, 0, 0)), "1@0,10+30:R 0@0,40+20:R 05@20,40+9:R -0@0,50+20:R 50@20,50+9:R");
    EXPECT_THROW(PagePrint(definition, 3, 0, 0), Exception);
    // A value of lira and kuruş needs to say so.
    EXPECT_THROW(PagePrint(definition.Load(R"(<Beyanname><Sayfa Index="0"><Table><Row>
        <Col ObjType="Txt" DataTyp="Dbl" PosX="1" PosY="1" PosLen="30"/></Row></Table></Sayfa></Beyanname>)"),
                           1, 0, 0),
                 Exception);
}

/// The print job puts each box where the form has it, measured from the paper's corner; a job the printer cannot take
/// fails with the print's own error.
TEST(PagePrint, PrintsTheBoxesFromThePapersCornerOnTheChosenPrinter)
{
    const Definition definition = Definition::Load(R"(<Beyanname type="kdv"><Sayfa Index="0"><Table><Row>
        <Col ObjType="Txt" Id="a" DataTyp="Dbl" YkrSupport="True" PosX="20" PosY="30" PosLen="40" Value="1.234,56"/>
        <Col ObjType="Txt" Id="b" DataTyp="Str" PosX="20" PosY="60" PosLen="80" Value="Ofis fişi"/>
        <Col ObjType="Txt" Id="c" DataTyp="Dbl" YkrSupport="True" PosX="100" PosY="30" PosLen="22" Value="12.345.678,90"/>
        </Row></Table></Sayfa></Beyanname>)");
    const QTemporaryDir folder;
    const QString file = folder.filePath("sayfa.pdf");
    SetPrintPresenter([&](const QString&) { return file; });
    // The presenter outlives the test unless it is reset, and it refers to the local file name.
    // The guard is declared after that name and so runs before it is destroyed, also when an
    // assertion ends the test early.
    const auto reset = qScopeGuard([] { SetPrintPresenter({}); });
    PrintJob job("KDV - 1", PagePrintPaper());
    // Ask takes the output file from the presenter, so the presenter has to be set before it.
    ASSERT_TRUE(job.Ask(nullptr));
    PrintDefinitionPage(definition, 1, 5, 10, job);

    QProcess reader;
    // With -bbox, pdftotext gives each word with its edges in points from the page's top left
    // corner; "-" sends the result to standard output.
    reader.start("pdftotext", {"-bbox", file, "-"});
    ASSERT_TRUE(reader.waitForFinished());
    const QString words = reader.readAllStandardOutput();
    // Captures the left, top and right edges of the lira part. Amounts are right-aligned, so the
    // right edge is the one to compare.
    const QRegularExpression lira(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">1\.234</word>)re");
    const QRegularExpressionMatch found = lira.match(words);
    ASSERT_TRUE(found.hasMatch()) << words.toStdString();
    // Points in a millimetre: 72 to the inch of 25.4 mm, so 55 mm is about 155.9 points.
    constexpr double point = 72 / 25.4;
    // Right-aligned in the first 30 mm of the box at 25 mm, its top at 40 mm.
    EXPECT_NEAR(found.captured(3).toDouble(), 55 * point, 2 * point);
    EXPECT_NEAR(found.captured(2).toDouble(), 40 * point, 1.5 * point);
    EXPECT_TRUE(words.contains(">56</word>"));
    // An amount wider than its box, here its first 12 mm at 105 mm, is set smaller rather than cut: its first figures
    // would be lost.
    const QRegularExpression large(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">12\.345\.678</word>)re");
    const QRegularExpressionMatch inBox = large.match(words);
    ASSERT_TRUE(inBox.hasMatch()) << words.toStdString();
    // Both edges are checked, with half a point to spare: text set too large would run out on the
    // left, since it is aligned to the right edge at 117 mm.
    EXPECT_GE(inBox.captured(1).toDouble(), 105 * point - 0.5);
    EXPECT_LE(inBox.captured(2).toDouble(), 117 * point + 0.5);
    // Written as typed, without the "ﬁ" that Turkish does not write.
    EXPECT_TRUE(words.contains(">Ofis</word>") && words.contains(">fişi</word>")) << words.toStdString();

    PrintJob refused("KDV - 1", PagePrintPaper());
    // The job exists already, but its file is chosen only in Ask, so changing the presenter here
    // still reaches it.
    SetPrintPresenter([](const QString&) { return QString("/yok/olan/bir/yer/sayfa.pdf"); });
    ASSERT_TRUE(refused.Ask(nullptr));
    try {
        PrintDefinitionPage(definition, 1, 0, 0, refused);
        // Reached only if printing raises nothing; without this line the test would then pass
        // unnoticed.
        ADD_FAILURE() << "printed into a folder that is not there";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.startsWith("Basım yapılırken hata oluştu.(")) << error.Message.toStdString();
        EXPECT_TRUE(error.Message.contains("/yok/olan/bir/yer/sayfa.pdf")) << error.Message.toStdString();
    }
}

} // namespace
} // namespace tavelmor::pages
