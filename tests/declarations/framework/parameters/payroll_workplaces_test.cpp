/*
 * Typed workplace text becomes a quoted SQL list only when its codes are among those passed in,
 * and the list can be split back into plain codes.
 */
#include "declarations/framework/parameters/payroll_workplaces.h"
#include "platform/errors.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using PayrollWorkplaces = CompanyTest;

// What is stored is a list of the payroll's workplace codes, each quoted, whatever was typed.
TEST_F(PayrollWorkplaces, StoresOnlyWorkplaceCodesEachQuoted)
{
    const QStringList workplaces{"01", "02", "O'NEIL"};
    EXPECT_EQ(PersonelSirketiListesi("01", workplaces), "('01')");
    EXPECT_EQ(PersonelSirketiListesi(" 01 , 02 ", workplaces), "('01','02')");
    EXPECT_EQ(PersonelSirketiListesi("('01','02')", workplaces), "('01','02')");
    // A quote inside a code is doubled in the list, while the known code O'NEIL is given plain.
    EXPECT_EQ(PersonelSirketiListesi("('O''NEIL')", workplaces), "('O''NEIL')");
    EXPECT_EQ(PersonelSirketiListesi("  ", workplaces), "");
    // One unknown piece refuses the whole text with message 3242, even where it starts with the
    // known 01.
    for (const QString& typed :
         {QString("01') OR ('1'='1"), QString("03"), QString("01'); DELETE FROM TBLBEYANNAME; --")}) {
        const QString refusal = Refusal([&] { PersonelSirketiListesi(typed, workplaces); });
        EXPECT_TRUE(Message(3242).OccursIn(refusal)) << typed.toStdString() << ": " << refusal.toStdString();
    }
    EXPECT_EQ(PersonelSirketiKodlari("('01','O''NEIL')"), QStringList({"01", "O'NEIL"}));
}

} // namespace
} // namespace tavelmor
