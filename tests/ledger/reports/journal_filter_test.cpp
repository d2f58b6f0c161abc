/*
 * Checks how the choices of a journal report become SQL conditions, and how the branch picker and
 * the project range turn what a user types into such choices. The filter is run against a few
 * booked lines, and the lines that come back are compared. The two controls are driven by clicks
 * and keys in a test window, and their values are then read back.
 */
#include "ledger/reports/journal_filter.h"

#include "core/db/sql.h"
#include "ledger/reports/branch_picker.h"
#include "ledger/reports/range_fields.h"
#include "support/dialog_script.h"
#include "support/ledger_fixture.h"
#include "support/test_window.h"

namespace tavelmor {
namespace {

class JournalFilterTest : public LedgerTest {
protected:
    // The four lines carry the amounts 1 to 4, and the tests name each line by its amount: "2 3"
    // means the two February lines.
    void SetUp() override
    {
        LedgerTest::SetUp();
        Books().AddBranch(testCompany, {.code = 1});
        Books().AddBranch(testCompany, {.code = 3});
        // Two months share the number 1, so that a voucher's type is told by its whole key.
        Configure(R"(UPDATE TBLSUBELER SET UNVAN = 'Şube ' || SUBE_KODU;
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
            VALUES (2025, 1, '1', 'A', 0), (2025, 2, '1', NULL, 1), (2025, 2, '2', 'M', -1), (2025, 12, '3', 'K', 3);
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, HES_KOD, TARIH, SUBE_KODU, TUTAR, REF_KOD, PROJE_KODU)
            VALUES (2025, 1, '1', '100-01-001', '2025-01-01', 0, 1, NULL, NULL),
                   (2025, 2, '1', '120-01-001', '2025-02-10', 1, 2, 'R''1', 'P1'),
                   (2025, 2, '2', '120-01-001', '2025-02-11', -1, 3, 'R2', 'P2'),
                   (2025, 12, '3', '600-01-001', '2025-12-31', 3, 4, NULL, NULL))");
    }

    /// Beside the header, whose columns have the same names.
    static QString Lines(const JournalFilter& filter)
    {
        // The condition names its columns through the alias F, and its values travel beside it as
        // parameters. Sorting by the amount gives each case one fixed text to compare with.
        const BoundCondition where = filter.Where("F");
        return SelectTexts(R"(SELECT CAST(F.TUTAR AS integer) FROM TAVFIS F JOIN TAVMAS M
                              ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                              WHERE )" +
                               where.sql + " ORDER BY 1",
                           where.params)
            .join(' ');
    }
};

TEST_F(JournalFilterTest, ChoosesLines)
{
    // Begins on the 11th, so that February's first line, of the 10th, falls outside the range and
    // into what is brought forward, together with January's.
    const JournalFilter february{.from = QDate(2025, 2, 11), .to = QDate(2025, 2, 28)};
    const std::pair<JournalFilter, QString> cases[] = {
        {{}, "1 2 3 4"},
        {{.months = MonthsFrom(2025, 2, 2)}, "2 3"},
        {february, "3"},
        {february.BroughtForward(), "1 2"},
        {{.allBranches = false}, "1 3"},
        {{.allBranches = false, .branches = {1, 3}}, "2 3 4"},
        {{.withoutOpening = true}, "2 3 4"},
        {{.withoutOpening = true, .withoutClosing = true}, "2 3"},
        {{.accounts = {"120", "599"}}, "2 3"},
        {{.references = {"R'1", "R'1"}}, "2"},
        {{.projects = {"P2"}}, "3"},
    };
    for (const auto& [filter, lines] : cases)
        EXPECT_EQ(Lines(filter), lines) << filter.Where("F").sql.toStdString();
}

TEST_F(JournalFilterTest, ThePickerGivesOnlyBranchesThatCanBeChosen)
{
    TestWindow window;
    auto& picker = window.Add<TBranchPicker>("gbSubeSecim");
    Form{picker}.AttachTo(window);
    window.show();

    ClickComponent(picker.cbSubeSecimYapilsin);
    // Set up before the click below, which opens the list that these keys answer.
    InNextDialog([](TBasisKovForm& list) { PressKeys(list, "Down Ctrl+Space Ctrl+End Ctrl+Space Enter"); });
    ClickComponent(picker.NRSubeKod);
    EXPECT_EQ(picker.neSubeKoduList.Text(), "\r(1,3)\r");
    EXPECT_EQ(picker.neSubeKoduList.Hint(), "\r(1,3)\r");
    EXPECT_EQ(picker.Chosen(), (QMap<int, QString>{{1, "Şube 1"}, {3, "Şube 3"}}));
    // As a draft kept before the brackets holds them.
    picker.neSubeKoduList.SetText("1,3");
    EXPECT_EQ(picker.Chosen(), (QMap<int, QString>{{1, "Şube 1"}, {3, "Şube 3"}}));
    // Branch 7 is not among those added in SetUp, -1 appears on a booked line but cannot be
    // picked, and the last text would widen a condition if it were put into SQL as it stands.
    for (const char* text : {"1,7", "-1", "1) OR (1=1"}) {
        picker.neSubeKoduList.SetText(text);
        EXPECT_NE(Refusal([&] { picker.Chosen(); }), "") << text;
    }
    // The field still holds the last refused text. This second click empties it, so Chosen gives
    // an empty map instead of refusing.
    ClickComponent(picker.cbSubeSecimYapilsin);
    EXPECT_TRUE(picker.Chosen().isEmpty());
    EXPECT_EQ(picker.neSubeKoduList.Text(), "");
}

TEST_F(JournalFilterTest, AProjectRangeIsCheckedAndGivesOneBracketedCondition)
{
    Configure("INSERT INTO TBLPROJE (PROJE_KODU, PROJE_ACIKLAMA) VALUES ('P001', 'Bir'), ('P100', 'Yüz')");
    Session().ProjeUygulamasi = true;
    TestWindow window;
    auto& projects = window.Add<TProjeRehber>("PrjReh");
    Form{projects}.AttachTo(window);
    window.show();

    projects.Projeler.First->SetFocus();
    window.Type("X9");
    window.Key("Tab");
    EXPECT_EQ(window.ActiveName(), "edtProjealt") << "no such project";
    EXPECT_TRUE(messages.Told(Message(14244))) << "the refusal says why";
    projects.Projeler.First->SetText({});
    window.Type("P001");
    window.Key("Tab");
    // Nothing was typed here: leaving the first field with a valid code fills the last one with
    // the same code.
    EXPECT_EQ(projects.Projeler.Last->Text(), "P001");

    // One end alone gives a one-sided condition, a quote in a code is doubled, and ends of blanks
    // alone count as no range. SetValue also takes codes that TBLPROJE lacks, such as "A".
    const std::tuple<QString, QString, QString, QString> cases[] = {
        {"P001", "P100", "", "( PROJE_KODU >= 'P001' AND PROJE_KODU <= 'P100')"},
        {"A", "", "F", "( F.PROJE_KODU >= 'A')"},
        {"", "O'P", "F", "( F.PROJE_KODU <= 'O''P')"},
        {"  ", " ", "", ""},
    };
    for (const auto& [first, last, table, sql] : cases) {
        projects.Projeler.SetValue({first, last});
        EXPECT_EQ(projects.KisitVar(), !sql.isEmpty());
        EXPECT_EQ(projects.SqlKisit(table), sql);
    }
}

} // namespace
} // namespace tavelmor
