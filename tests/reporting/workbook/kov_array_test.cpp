/*
 * Checks how arrays kept under identifiers treat wrong types, missing keys and long texts, and how
 * their entries survive a round trip through a byte block.
 */
#include "platform/errors.h"
#include "reporting/workbook/kov_array.h"

namespace tavelmor {
namespace {

TEST(KovArray, ChecksTypesAndIdentifiersAndCutsTexts)
{
    TKovArray store;
    store.AddArray("5", 0.0);
    store.AddArray(7, "", 10);
    EXPECT_THROW(store.AddArray(5, 0), Exception);
    // A text default needs a length; identifier 6 therefore stays unregistered, and reading it
    // below throws too.
    EXPECT_THROW(store.AddArray(6, ""), Exception);
    EXPECT_THROW(store.GetVal(6, {1}), Exception);
    EXPECT_THROW(store.SetVal(5, {"A"}, 3), Exception);

    store.SetDataTypeControl(5, false);
    store.SetVal(5, {"A"}, 3);
    EXPECT_EQ(store.GetVal(5, {"A"}), 3);
    EXPECT_EQ(store.GetVal(5, {"A", ""}), 0);
    store.SetVal(7, {1}, "Şğ34567890123");
    // Under a size of 10, the 13 characters come back as their first 9.
    EXPECT_EQ(store.GetVal(7, {1}), "Şğ3456789");
}

TEST(KovArray, ABlockOmitsDefaultsAndKeepsItsWholeEntriesWhenCut)
{
    TKovVarArray numbers(255);
    numbers.SetValue("a", 255);
    EXPECT_EQ(numbers.GetAllData(), QByteArray(4, '\0'));
    numbers.SetValue("b", -1);
    numbers.SetValue("c", 2);
    // The missing byte costs only the last entry: "c" falls back to the default 255.
    numbers.SetAllData(numbers.GetAllData().chopped(1));
    EXPECT_EQ(numbers.GetValue("b"), -1);
    EXPECT_EQ(numbers.GetValue("c"), 255);

    TKovVarArray texts("", 8);
    texts.SetValue("ş", "Iğdır");
    texts.SetAllData(texts.GetAllData());
    EXPECT_EQ(texts.GetValue("ş"), "Iğdır");
}

} // namespace
} // namespace tavelmor
