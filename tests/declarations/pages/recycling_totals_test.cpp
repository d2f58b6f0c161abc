/*
 * Stores five code and amount pairs of one annex and checks which of them AnnexTotalByCode adds
 * for an exact code or for a range between two codes. The amounts are different powers of ten, so
 * a total names its rows: 1 is row 1 alone, -1000 is row 4 alone.
 */
#include "declarations/pages/stored_values.h"
#include "support/company_fixture.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

using RecyclingTotals = CompanyTest;

TEST_F(RecyclingTotals, SumsAnAnnexColumnOverTheRowsWhoseCodeFallsInTheRange)
{
    // Row n of the annex holds the code and the amount; the sign of a stored amount stays.
    Sql(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU, L_YEDEK1,
                                      DUZELTMEYAPANKUL)
           SELECT '20252010203', 'poset', 'S', c.alan || '#' || c.sira, c.deger, '', session_unit(), c.sira, 'Ek3'
           FROM (VALUES (1, 'YurticiurtUrun', '010'), (1, 'YurticiurtTutar', '1'),
                        (2, 'YurticiurtUrun', '014'), (2, 'YurticiurtTutar', '10'),
                        (3, 'YurticiurtUrun', '069'), (3, 'YurticiurtTutar', '100'),
                        (4, 'YurticiurtUrun', '013'), (4, 'YurticiurtTutar', '-1000'),
                        (5, 'YurticiurtUrun', '01'), (5, 'YurticiurtTutar', '10000')) AS c(sira, alan, deger))");
    const StoredKey key{"20252010203", "poset", u'S', {}};
    // Takes the exact code first, then the lower and the upper bound; an empty member sets no
    // condition.
    const auto total = [&](const AnnexCodeRange& codes) {
        return AnnexTotalByCode(key, "Ek3", "%YurticiurtTutar%", "%YurticiurtUrun%", codes).ToString();
    };
    EXPECT_EQ(total({"010", {}, {}}), "1");        // equal: not "01"
    EXPECT_EQ(total({{}, "010", "014"}), "-1000"); // both ends excluded
    EXPECT_EQ(total({{}, "013", "020"}), "10");
    // 069 is the upper bound itself, so row 3 with its 100 stays out.
    EXPECT_EQ(total({{}, "064", "069"}), "0");
    EXPECT_EQ(total({{}, "000", "010"}), "10000"); // compared as text
    // No row is stored under this declaration code, and the sum of nothing is 0.
    EXPECT_EQ(AnnexTotalByCode({"20252040506", "poset", u'S', {}}, "Ek3", "%YurticiurtTutar%", "%YurticiurtUrun%",
                               {"010", {}, {}})
                  .ToString(),
              "0");
}

} // namespace
} // namespace tavelmor::pages
