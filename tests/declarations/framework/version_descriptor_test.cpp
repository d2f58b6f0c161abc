/*
 * Covers how a declaration's version is described, registered and named. A descriptor holds keyed
 * rows of fields, grids and XML paths, and a later version is made by copying the previous one and
 * patching its rows by key. DeclarationVersion objects tie a family and a version text to the
 * function that builds the descriptor, and are found for as long as they live. The last tests read
 * the table of families and the texts of states, months and periods.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_types.h"
#include "declarations/framework/version_descriptor.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

VersionDescriptor First()
{
    VersionDescriptor descriptor;
    descriptor.fields = {{.control = "txtMatrah", .kind = ValueKind::Amount}, {.control = "txtVergi"}};
    descriptor.grids = {{.name = "grdSatirlar", .columns = {{.name = "clOran"}, {.name = "clTutar"}}}};
    descriptor.xml = {{.path = "@kodVer", .source = "$kodVer"}, {.path = "ozel/matrah", .source = "txtMatrah"}};
    return descriptor;
}

/// A later version, as a family writes it: the rows that change.
VersionDescriptor Second()
{
    VersionDescriptor descriptor = First().Next("2");
    // Add with a second key puts the row right behind that one, and Rename keeps the row's place:
    // txtMatrah, txtIstisna, txtHesaplanan.
    descriptor.fields.Add({.control = "txtIstisna"}, "txtMatrah").Rename("txtVergi", "txtHesaplanan");
    // Without a second key the row goes to the end.
    descriptor.grids["grdSatirlar"].columns.Drop("clOran").Add({.name = "clAciklama"});
    // Insert puts the row before the named one, where Add would put it behind. The order matters
    // because elements are written in the order of these rows.
    descriptor.xml.Insert({.path = "ozel/istisna", .source = "txtIstisna"}, "ozel/matrah");
    return descriptor;
}

// Works for fields, columns and XML rows alike, as each row type gives its own key.
QStringList Keys(const auto& rows)
{
    QStringList keys;
    for (const auto& row : rows)
        keys << row.Key();
    return keys;
}

TEST(VersionDescriptor, ALaterVersionIsThePreviousOneWithItsChanges)
{
    const VersionDescriptor first = First();
    const VersionDescriptor second = Second();
    EXPECT_EQ(Keys(second.fields), QStringList({"txtMatrah", "txtIstisna", "txtHesaplanan"}));
    EXPECT_EQ(Keys(second.grids.Find("grdSatirlar")->columns), QStringList({"clTutar", "clAciklama"}));
    EXPECT_EQ(Keys(second.xml), QStringList({"@kodVer", "ozel/istisna", "ozel/matrah"}));
    // A row that no patch names keeps its other properties too.
    EXPECT_EQ(second.fields.Find("txtMatrah")->kind, ValueKind::Amount);
    // The earlier version is untouched.
    EXPECT_EQ(Keys(first.fields), QStringList({"txtMatrah", "txtVergi"}));
    EXPECT_EQ(Keys(first.grids.Find("grdSatirlar")->columns), QStringList({"clOran", "clTutar"}));
}

TEST(VersionDescriptor, APatchThatNamesAMissingRowOrAddsOneTwiceIsRefused)
{
    VersionDescriptor descriptor = First();
    EXPECT_THROW(descriptor.fields.Drop("txtYok"), EDescriptorKey);
    EXPECT_THROW(descriptor.fields.Add({.control = "txtIstisna"}, "txtYok"), EDescriptorKey);
    EXPECT_THROW(descriptor.fields.Add({.control = "txtMatrah"}), EDescriptorKey);
    // The new name belongs to another row already, and two rows under one key could not be told
    // apart.
    EXPECT_THROW(descriptor.fields.Rename("txtMatrah", "txtVergi"), EDescriptorKey);
    // Unlike the index operator of a standard map, this one refuses a missing key and creates
    // nothing.
    EXPECT_THROW(descriptor.grids["grdYok"], EDescriptorKey);
    // Each refused patch has left the rows as they were.
    EXPECT_EQ(Keys(descriptor.fields), QStringList({"txtMatrah", "txtVergi"}));
}

VersionDescriptor Sample()
{
    return First();
}

// Constructing the object is what registers it; no other call does. It stands at file level so
// that it lives through the tests that look it up.
const DeclarationVersion sample{TBeyannameTipi::btXXX, "1", &Sample};

TEST(DeclarationVersion, IsFoundByItsFamilyAndItsExactVersionText)
{
    ASSERT_EQ(DeclarationVersion::Find(TBeyannameTipi::btXXX, "1"), &sample);
    // The version is compared as text, not as a number, so "01" and " 1" do not find "1".
    for (const QString surum : {"01", " 1", "2"})
        EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btXXX, surum), nullptr) << qPrintable(surum);
    EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btKDV1, "1"), nullptr);
    // First() sets no surum, so this "1" does not come from the function that builds the
    // descriptor.
    EXPECT_EQ(sample.Descriptor().surum, "1");
    EXPECT_EQ(sample.Descriptor().KodVer(), "XXX_1");
    // Both calls give the same object, not a new one each time.
    EXPECT_EQ(&sample.Descriptor(), &sample.Descriptor());
    {
        // While two versions share a key the later one is found; when it goes out of scope the
        // earlier one is found again.
        const DeclarationVersion standIn{TBeyannameTipi::btXXX, "1", &Sample};
        EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btXXX, "1"), &standIn);
    }
    EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btXXX, "1"), &sample);
}

TEST(BeyannameTipi, EveryFamilyHasItsRowInOrdinalOrder)
{
    ASSERT_EQ(BeyannameTipleri().size(), kBeyannameTipiCount);
    for (int ordinal = 0; ordinal < kBeyannameTipiCount; ++ordinal) {
        // The position in the table equals the ordinal, which is what lets a family be looked up
        // by its number.
        EXPECT_EQ(int(BeyannameTipleri()[ordinal].tipi), ordinal);
        EXPECT_FALSE(BeyannameTipleri()[ordinal].surumler.isEmpty()) << ordinal;
        EXPECT_FALSE(BeyannameTipleri()[ordinal].donemTipleri.isEmpty()) << ordinal;
    }
    EXPECT_EQ(BeyannameTipiBilgisi(TBeyannameTipi::btKDV1).program, 240);
    EXPECT_EQ(BeyannameTipiBilgisi(TBeyannameTipi::btKDV1).surumler.first(), "37");
    EXPECT_EQ(GetBeyannameTipiText(TBeyannameTipi::btXXX), "XXX");
    EXPECT_EQ(GetBeyannameTipiText(10), "");
    EXPECT_EQ(GetBeyannameTipiText(-1), "");
}

TEST(BeyannameTipi, TextsOfStatesMonthsAndPeriods)
{
    // Only state 3 takes the extra text here; state 1 below leaves it out.
    EXPECT_EQ(GetBeyannameDurumText(3, "38"), Message(3185).Text() + " - 38");
    EXPECT_EQ(GetBeyannameDurumText(3), Message(3185).Text());
    EXPECT_EQ(GetBeyannameDurumText(1, "38"), Message(3159).Text());
    EXPECT_EQ(GetBeyannameDurumText(7), "");
    EXPECT_EQ(GetAyText(3), "Mart");
    EXPECT_EQ(GetAyText(0), "");
    EXPECT_EQ(GetAyText(13), "");
    // An empty period counts as the first kind.
    EXPECT_EQ(GetDonemText(""), GetDonemText("1"));
    EXPECT_EQ(GetDonemText("3"), Message(3155).Text());
    EXPECT_EQ(GetDonemText("4"), "");
}

} // namespace
} // namespace tavelmor
