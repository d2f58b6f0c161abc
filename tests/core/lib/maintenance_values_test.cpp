#include "core/lib/maintenance_values.h"

#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using MaintenanceValues = CompanyTest;

TEST_F(MaintenanceValues, GiveTheFirstDefaultStatusAndLiteralsThatTheServerTakes)
{
    EXPECT_EQ(VarsayilanBakimDurumu(), 0);
    Sql("INSERT INTO BKMDURUM (INCKEYNO, ISDEFAULT) VALUES (1, 'H'), (5, 'E'), (3, 'E')");
    EXPECT_EQ(VarsayilanBakimDurumu(), 3);
    EXPECT_EQ(Sql("SELECT '[' || " + MetinSQLDegeri("  ") + " || " + MetinSQLDegeri(" a'b") + " || ']'"), "[ a'b]");
}

} // namespace
} // namespace tavelmor
