// Accounts taken from a workbook with their user-defined fields, through the import wizard of the account card.

#include "core/db/sql.h"
#include "ledger/accounts/account_card.h"
#include "platform/widgets/guarded.h"
#include "support/import_sheet.h"
#include "support/message_log.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// Gives the company five user-defined fields on the account table and opens the account card's
// import wizard on them. The tests first open a wizard to write workbooks under its captions,
// close it, and then open another to check and import those workbooks.
class AccountUserFieldImport : public ImportWizardTest {
protected:
    void SetUp() override
    {
        ImportWizardTest::SetUp();
        // A user field needs three pieces: the column itself, its definition in URTYENIALAN and
        // its place in URTYENIALANTABLO. BOLGE also has a list of values in URTYENIALANDEGER.
        // SORUMLU alone has 'E' in ZORUNLU, so an empty cell is refused there and accepted in the
        // other four.
        Sql(R"(ALTER TABLE TBLHESAPPLANIEK ADD SORUMLU varchar(30), ADD VADE timestamp, ADD ORAN numeric(15, 2),
                   ADD ONAY varchar(1), ADD BOLGE varchar(20);
               INSERT INTO URTYENIALAN (TIP, ALANADI, ALANTIPI, BASLIK, COMPONENTTIP) VALUES
                   (1, 'SORUMLU', 1, 'Sorumlu', 1), (1, 'VADE', 5, 'Vade', 1), (1, 'ORAN', 3, 'Oran', 1),
                   (1, 'ONAY', 0, 'Onaylı', 2), (1, 'BOLGE', 1, 'Bölge', 0);
               INSERT INTO URTYENIALANTABLO (TABLOADI, TIP, ALANADI, GOSTERSIRASI, ZORUNLU) VALUES
                   ('TBLHESAPPLANIEK', 1, 'SORUMLU', 1, 'E'), ('TBLHESAPPLANIEK', 1, 'VADE', 2, 'H'),
                   ('TBLHESAPPLANIEK', 1, 'ORAN', 3, 'H'), ('TBLHESAPPLANIEK', 1, 'ONAY', 4, 'H'),
                   ('TBLHESAPPLANIEK', 1, 'BOLGE', 5, 'H');
               INSERT INTO URTYENIALANDEGER (TIP, ALANADI, GOSTERSIRASI, DEGER) VALUES
                   (1, 'BOLGE', 1, 'Ege'), (1, 'BOLGE', 2, 'Marmara'), (1, 'BOLGE', 3, 'Akdeniz'))");
    }

    // Starts the import by the card's own command and returns the wizard this opened. The result
    // can be null, so callers check it before they use it.
    static TBasisKovForm* OpenWizard(TTavHesapForm& card)
    {
        Guarded([&] { card.DataImportWizardShow({}); });
        return OpenedWizard(card);
    }
};

TEST_F(AccountUserFieldImport, RowsAreCheckedAgainstTheFieldsAndTheValidOnesKeepTheirValues)
{
    TTavHesapForm card({12, 2});
    card.Show();
    TBasisKovForm* wizard = OpenWizard(card);
    ASSERT_TRUE(wizard);
    // The layout is reached through the open wizard, so both workbooks are written before the
    // wizard is closed.
    ImportPreview& layout = PreviewLayout(*wizard);
    const QString path = folder.filePath("hesaplar.xlsx");
    // User fields carry the table's name after their own. The due date is a Variant so that a cell
    // can hold a real date or a text, and the rate is the same valid 5.25 in every row, so it
    // never causes a refusal.
    const auto row = [](const char* code, const char* responsible, const Variant& due, const char* approved,
                        const char* region) {
        return SheetRow{{"fHesapKodu", code},
                        {"fHesapAdi", "Banka"},
                        {"SORUMLU_TBLHESAPPLANIEK", responsible},
                        {"VADE_TBLHESAPPLANIEK", due},
                        {"ORAN_TBLHESAPPLANIEK", Variant(5.25)},
                        {"ONAY_TBLHESAPPLANIEK", approved},
                        {"BOLGE_TBLHESAPPLANIEK", region}};
    };
    // Each row after the first breaks one rule: February has no 31st day, Karadeniz is not among
    // the listed values, X is neither E nor H, and the last one lacks the mandatory SORUMLU. The
    // empty region of 102-06 is allowed, so only its X is reported.
    WriteUnderPreviewCaptions(
        layout,
        {row("102-03", "Ali", QDate(2025, 7, 31), "E", "Ege"), row("102-04", "Ali", "31.02.2025", "H", "Ege"),
         row("102-05", "Ali", QDate(2025, 7, 31), "E", "Karadeniz"), row("102-06", "Ali", QDate(2025, 7, 31), "X", ""),
         row("102-07", "", QDate(2025, 7, 31), "E", "Marmara")},
        path);
    // The second row leaves the date and the region empty to show that optional fields may stay
    // blank.
    WriteUnderPreviewCaptions(
        layout, {row("102-03", "Ali", QDate(2025, 7, 31), "E", "Ege"), row("102-04", "Veli", "", "H", "")},
        folder.filePath("gecerli.xlsx"));
    wizard->Close();
    Settle();
    messages.unclaimed.clear();

    // A row with a wrong date, a value off its list, a check box that is neither E nor H, an empty mandatory field:
    // each is refused, and so nothing is imported.
    const auto work = [&](const QString& file) {
        TBasisKovForm* opened = OpenWizard(card);
        EXPECT_TRUE(opened);
        QStringList shown;
        // EXPECT_TRUE does not stop the lambda, so a wizard that failed to open is skipped here
        // instead of being dereferenced, and the joined text comes out empty.
        if (const std::optional<QList<RowOutcome>> outcome =
                opened ? WorkImportWizard(*opened, folder.filePath(file), file, OfferedWindows::Closed) : std::nullopt)
            for (const RowOutcome& done : *outcome)
                shown << done.shown;
        Settle();
        return shown.join("; ");
    };
    // One text for each row in the sheet's order. The first row is valid and still only ready, as
    // the four refused ones hold back the whole sheet.
    EXPECT_EQ(work("hesaplar.xlsx"), "Aktarıma Hazır; Hatalı ya da eksik hücre var; "
                                     "Bölge alanı şu değerlerden biri olmalıdır: Ege,Marmara,Akdeniz; "
                                     "Onaylı alanı şu değerlerden biri olmalıdır: E,H; Sorumlu(*): boş geçilemez.");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLHESAPPLANIEK"), "0");

    EXPECT_EQ(work("gecerli.xlsx"), "Aktarıldı; Aktarıldı");
    EXPECT_EQ(Sql(R"(SELECT HESAPKODUEK, SORUMLU, COALESCE(to_char(VADE, 'YYYYMMDD'), '-'), ORAN, ONAY,
                            COALESCE(BOLGE, '-') FROM TBLHESAPPLANIEK ORDER BY 1)"),
              "102-03|Ali|20250731|5.25|E|Ege; 102-04|Veli|-|5.25|H|-");
    card.Close();
    Settle();
}

TEST_F(AccountUserFieldImport, AnExistingAccountKeepsTheFieldsThatTheSheetLeavesEmpty)
{
    // RENK is a sixth field, a number fed from a list of three values. The account already holds a
    // value in each of the other five, which shows below what the import replaces and what it
    // keeps.
    Sql(R"(ALTER TABLE TBLHESAPPLANIEK ADD RENK int;
           INSERT INTO URTYENIALAN (TIP, ALANADI, ALANTIPI, BASLIK, COMPONENTTIP) VALUES (1, 'RENK', 2, 'Renk', 5);
           INSERT INTO URTYENIALANTABLO (TABLOADI, TIP, ALANADI, GOSTERSIRASI) VALUES ('TBLHESAPPLANIEK', 1, 'RENK', 6);
           INSERT INTO URTYENIALANDEGER (TIP, ALANADI, GOSTERSIRASI, DEGER) VALUES (1, 'RENK', 1, 'Al'), (1, 'RENK', 2, 'Ak'),
               (1, 'RENK', 3, 'Mor');
           INSERT INTO TBLHESAPPLANIEK (HESAPKODUEK, SORUMLU, VADE, ORAN, ONAY, BOLGE)
               VALUES ('100-01-001', 'Can', '2025-05-01', 7, 'E', 'Marmara'))");
    TTavHesapForm card({12, 2});
    card.Show();
    TBasisKovForm* wizard = OpenWizard(card);
    ASSERT_TRUE(wizard);
    // The row gives no VADE, ORAN or ONAY and an empty BOLGE, so those four must keep their old
    // values, while SORUMLU changes from Can to Ali.
    WriteUnderPreviewCaptions(PreviewLayout(*wizard),
                              {{{"fHesapKodu", "100-01-001"},
                                {"fHesapAdi", "Kasa"},
                                {"SORUMLU_TBLHESAPPLANIEK", "Ali"},
                                {"BOLGE_TBLHESAPPLANIEK", ""},
                                {"RENK_TBLHESAPPLANIEK", "Al,Mor"}}},
                              folder.filePath("var.xlsx"));
    wizard->Close();
    Settle();
    messages.unclaimed.clear();
    wizard = OpenWizard(card);
    ASSERT_TRUE(wizard);
    const std::optional<QList<RowOutcome>> outcome =
        WorkImportWizard(*wizard, folder.filePath("var.xlsx"), "var.xlsx", OfferedWindows::Closed);
    ASSERT_TRUE(outcome && outcome->size() == 1);
    EXPECT_EQ((*outcome)[0].status, dsImportSuccess) << (*outcome)[0].shown.toStdString();
    // A check list's items come as the bits of their places: Al and Mor are 1 and 4.
    EXPECT_EQ(
        Sql("SELECT HESAPKODUEK, SORUMLU, to_char(VADE, 'YYYYMMDD'), ORAN, ONAY, BOLGE, RENK FROM TBLHESAPPLANIEK"),
        "100-01-001|Ali|20250501|7|E|Marmara|5");
    card.Close();
    Settle();
}

} // namespace
} // namespace tavelmor
