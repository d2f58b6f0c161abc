/*
 * Checks how a typed condition over a list of known columns is rebuilt as SQL behind a table
 * alias. An accepted text is compared with its rebuilt form, and a text outside the small grammar
 * has to yield no value at all, not the part that could be read.
 */
#include "core/db/column_condition.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

const QStringList kColumns{"TIPI", "CARI_KODU", "KDV", "ACIKLAMA", "GENELTOPLAM"};

TEST(ColumnCondition, IsWrittenAnewBehindTheAlias)
{
    // Column names come out in the spelling of kColumns and keywords in capitals. A prefix in the
    // text, here T1, gives way to the alias, while quoted text keeps its case and doubled quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"TIPI=5", "f.TIPI = 5"},
        {"tipi = 5 and T1.cari_kodu like '320%'", "f.TIPI = 5 AND f.CARI_KODU LIKE '320%'"},
        {"(TIPI IN (1,2, 3) OR NOT ACIKLAMA IS NULL) AND KDV > -0.5",
         "(f.TIPI IN (1, 2, 3) OR NOT f.ACIKLAMA IS NULL) AND f.KDV > -0.5"},
        {"ACIKLAMA NOT LIKE 'Sigara''lı' AND GENELTOPLAM NOT BETWEEN 10 AND KDV",
         "f.ACIKLAMA NOT LIKE 'Sigara''lı' AND f.GENELTOPLAM NOT BETWEEN 10 AND f.KDV"},
        {"CARI_KODU != ACIKLAMA", "f.CARI_KODU <> f.ACIKLAMA"},
    };
    for (const auto& [text, rebuilt] : cases)
        EXPECT_EQ(RebuiltColumnCondition(text, kColumns, "f").value_or("(none)"), rebuilt) << text;
}

TEST(ColumnCondition, AnythingButColumnsAndValuesIsNoCondition)
{
    // Statements, functions, sub-selects, comments, casts, unknown columns and half conditions are refused whole.
    const char* refused[] = {
        "",
        "   ",
        "TIPI = 5; DROP TABLE TBLFATUIRS",
        "TIPI = 5 -- ",
        "TIPI = 5 /* */",
        "pg_sleep(10) IS NULL",
        "TIPI IN (SELECT 1)",
        "TIPI = 5 OR 1 = (SELECT COUNT(*) FROM TBLKULLANP)",
        "TIPI::text = '5'",
        "SIFRE = 'x'",
        "TIPI = 5 AND",
        "TIPI",
        "TIPI = 'açık",
        "\"TIPI\" = 5",
        "TIPI = 5)",
        "(TIPI = 5",
        "TIPI = 5e3",
        "KDV > 1.",
        "TIPI || 'x' = 'y'",
        "TIPI = E'\\x41'",
    };
    for (const char* text : refused)
        EXPECT_FALSE(RebuiltColumnCondition(text, kColumns, "f")) << text;
    // The comparison inside is a valid one, so the hundred brackets alone are the reason for the
    // refusal.
    EXPECT_FALSE(RebuiltColumnCondition(QString(100, u'(') + "TIPI = 1" + QString(100, u')'), kColumns, "f"));
}

} // namespace
} // namespace tavelmor
