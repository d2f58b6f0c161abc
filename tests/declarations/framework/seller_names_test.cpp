/*
 * Checks how a seller's name is parted into two fields, depending on which number identifies the
 * seller. A table of cases is run through SplitSellerName, and no result is expected where neither
 * number is given.
 */
#include "declarations/framework/seller_names.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

struct SellerCase {
    const char* what;
    QString name;
    QString tckn;
    QString vkn;
    std::optional<SellerNames> expected;
};

TEST(SellerNames, SplitsAPersonAtTheFirstBlankAndACompanyAtThirtyCharacters)
{
    // The title has 37 characters, so a cut at thirty leaves "4567890".
    const QString title = "ABCDEFGHIJ"
                          "KLMNOPQRST"
                          "UVWXYZ0123"
                          "4567890";
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, 30 and 31. A cut by units would halve it; by characters it
    // is the thirtieth, and of the 70 letters behind it 60 are kept.
    const QString longTitle = QString(29, u'a') + emoji + QString(70, u'b');
    // With both numbers given, tckn decides and the name is split as a person's.
    const SellerCase cases[] = {
        {"person", "Ayşe Nur Yılmaz", "12345678901", "", SellerNames{"Nur Yılmaz", "Ayşe"}},
        {"person before company", "Ali Veli", "12345678901", "1234567890", SellerNames{"Veli", "Ali"}},
        {"person without a blank", title, "12345678901", "", SellerNames{"4567890", title.left(30)}},
        {"company", title, "", "1234567890", SellerNames{title.left(30), "4567890"}},
        {"company's blank kept", "Alfa Ticaret Ltd", "", "1234567890", SellerNames{"Alfa Ticaret Ltd", ""}},
        {"whole characters", longTitle, "", "1234567890", SellerNames{QString(29, u'a') + emoji, QString(60, u'b')}},
        {"no number", "Beta", "", "", std::nullopt},
    };
    for (const SellerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SellerNames> names = SplitSellerName(c.name, c.tckn, c.vkn);
        // Stops here on a mismatch, since both sides are dereferenced below.
        ASSERT_EQ(names.has_value(), c.expected.has_value());
        if (names) {
            EXPECT_EQ(names->soyadi, c.expected->soyadi);
            EXPECT_EQ(names->adi, c.expected->adi);
        }
    }
}

} // namespace
} // namespace tavelmor
