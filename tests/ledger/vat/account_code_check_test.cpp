/*
 * Checks two lookups against rows put into the company's tables: an account code, which also fills
 * a name box and a due date, and a trade file number, sought within one kind of file.
 */
#include "ledger/vat/account_code_check.h"

#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/controls/edit.h"

namespace tavelmor {
namespace {

class AccountCodeCheck : public CompanyTest {};

TEST_F(AccountCodeCheck, NamesTheAccountAndItsDueDate)
{
    Sql("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VADE_GUNU) VALUES ('120-01', 'Alıcı A.Ş.', 30)");
    TKovEdit name;
    TDateEdit due;
    EXPECT_TRUE(CariKodKontrol("120-01", &name, true, &due, {2025, 3, 15}));
    EXPECT_EQ(name.Text(), "Alıcı A.Ş.");
    // 15 March plus the account's 30 days: 16 of them reach 31 March, the other 14 give 14 April.
    EXPECT_EQ(due.Text(), "14.04.2025");

    EXPECT_FALSE(CariKodKontrol("999", &name));
    EXPECT_EQ(name.Text(), "");
    name.SetText("kalır");
    EXPECT_TRUE(CariKodKontrol("", &name));
    EXPECT_EQ(name.Text(), "kalır");
}

TEST_F(AccountCodeCheck, FindsAFileNumberAmongItsKindOnly)
{
    Sql("INSERT INTO TBLIHRDOSYAMAS (SUBE_KODU, DOSYANO) VALUES (0, 'IHR-1')");
    Sql("INSERT INTO TBLITHDOSYAMAS (SUBE_KODU, DOSYANO) VALUES (0, 'ITH-1')");
    EXPECT_TRUE(DosyaNoVarmi("IHR-1"));
    EXPECT_FALSE(DosyaNoVarmi("ITH-1"));
    EXPECT_TRUE(DosyaNoVarmi("ITH-1", DisTicaretDosyasi::Ithalat));
    EXPECT_FALSE(DosyaNoVarmi("IHR-1", DisTicaretDosyasi::Ithalat));
    // Sought as a literal number: spliced into the statement's text, its quotes would make the
    // condition true.
    EXPECT_FALSE(DosyaNoVarmi("' OR '1'='1"));
}

} // namespace
} // namespace tavelmor
