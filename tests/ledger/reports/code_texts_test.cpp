/*
 * Runs the helpers for code texts over tables of inputs and expected results, with no database or
 * window. Each row is one case, and a failure prints the input that caused it where the result
 * alone would not tell.
 */
#include "ledger/reports/code_texts.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(CodeTexts, CharactersFoldOnlyFromAToZ)
{
    const std::tuple<QString, QString, bool> cases[] = {
        {"0123456789", "", true},
        {"0123456789", "12A", false},
        {"0123456789 ", "000 12", true},
        {"abc", "CAB", true},
        {"ABC", "cab", true},
        {"ı", "ı", true},
        {"ı", "I", false},
        {"ı", "i", false},
        {"i", "İ", false},
        {"ş", "Ş", false},
    };
    for (const auto& [allowed, text, fits] : cases)
        EXPECT_EQ(KarakterKontrol(allowed, text), fits) << allowed.toStdString() << " / " << text.toStdString();
}

TEST(CodeTexts, LevelsOfAnAccountCode)
{
    for (const auto& [code, levels] : {std::pair{"", 1}, {"120", 1}, {"120-01-001", 3}, {"120--5", 3}})
        EXPECT_EQ(HesapKoduSeviyeSayisi(code), levels) << code;

    // The parent at level n is the text before the nth dash, so level 2 of "120--5" is "120-". The
    // code's own level gives the whole code, a level outside its range an empty text.
    const std::tuple<QString, int, QString> parents[] = {
        {"120-01-001", 1, "120"}, {"120-01-001", 2, "120-01"}, {"120-01-001", 3, "120-01-001"}, {"120-01-001", 4, ""},
        {"120-01-001", 0, ""},    {"120", 1, "120"},           {"120--5", 2, "120-"},
    };
    for (const auto& [code, level, parent] : parents)
        EXPECT_EQ(HesapKoduUstSeviye(code, level), parent) << code.toStdString() << ' ' << level;
}

TEST(CodeTexts, ZerosMakeUpTheLength)
{
    const std::tuple<QString, int, QString> cases[] = {{"42", 5, "00042"}, {"123456", 5, "123456"}, {"", 3, "000"}};
    // Taken by value, as the padding changes its argument in place.
    for (auto [text, length, padded] : cases) {
        SolaSifirEkle(text, length);
        EXPECT_EQ(text, padded);
    }
}

} // namespace
} // namespace tavelmor
