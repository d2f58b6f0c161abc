/*
 * Checks the default maintenance status and the conversion of values to SQL literals, dates and
 * numbers against the test company's database.
 */
#include "core/lib/maintenance_values.h"

#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using MaintenanceValues = CompanyTest;

TEST_F(MaintenanceValues, GiveTheFirstDefaultStatusAndLiteralsThatTheServerTakes)
{
    EXPECT_EQ(VarsayilanBakimDurumu(), 0);
    // Of the two rows marked 'E' the lower key wins, not the one inserted first.
    Sql("INSERT INTO BKMDURUM (INCKEYNO, ISDEFAULT) VALUES (1, 'H'), (5, 'E'), (3, 'E')");
    EXPECT_EQ(VarsayilanBakimDurumu(), 3);
    // A blank text becomes an empty literal, not NULL, which would make the whole concatenation
    // NULL.
    EXPECT_EQ(Sql("SELECT '[' || " + MetinSQLDegeri("  ") + " || " + MetinSQLDegeri(" a'b") + " || ']'"), "[ a'b]");
    EXPECT_EQ(VarToTarih(Variant()), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(VarToTarih(Variant(QString())), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(VarToTarih(Variant(QDate(2025, 3, 1))).date(), QDate(2025, 3, 1));
    EXPECT_EQ(VarToSayi(Variant()), 0);
}

} // namespace
} // namespace tavelmor
