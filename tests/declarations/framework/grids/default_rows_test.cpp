/*
 * Loads the default row counts of one declaration's grids from the database, and checks that
 * another declaration's parameters, and a parameter that names no grid cell, have no part in them.
 */
#include "declarations/framework/grids/grid_default_rows.h"
#include "support/company_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

class DefaultRows : public CompanyTest {};

TEST_F(DefaultRows, ADeclarationsGridsOpenWithTheRowsOfItsOwnCellParameters)
{
    Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY)
           VALUES ('000000000000001', 7, '1', 2025, 3, 2025, 3), ('000000000000002', 7, '1', 2025, 3, 2025, 3);
           INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, DEGER)
           VALUES ('000000000000001', 'grdA#9#1', '1'), ('000000000000001', 'grdA#10#2', '1'),
                  ('000000000000001', 'grdB#3#4', '1'), ('000000000000001', 'txtIndirimKDV', '1'),
                  ('000000000000002', 'grdA#20#1', '1');)");
    // Row 10 beats row 9 in grdA because rows compare as numbers. The 20 belongs to the other
    // declaration.
    EXPECT_EQ(LoadGridDefaultRowCounts("000000000000001"), (std::map<QString, int>{{"grdA", 10}, {"grdB", 3}}));
    EXPECT_TRUE(LoadGridDefaultRowCounts("000000000000003").empty());
}

} // namespace
} // namespace tavelmor
