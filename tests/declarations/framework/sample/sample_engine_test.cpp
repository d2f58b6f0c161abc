/*
 * Checks the lookup tables that the sample declaration's engine hands out by name: their captions,
 * columns and rows, the text shown for a code, and which codes are accepted. A table is built when
 * it is first asked for and then kept, so later requests return the same object.
 */
#include "declarations/framework/sample/xxx_engine.h"
#include "platform/errors.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(SampleEngine, TheProfitMethodsShowTheirDescriptionsAndCheckCodesExactly)
{
    TXXXBeyannamesiEngine engine("000000000000001");
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KazancTespitSekli, "2"), "Bilanço Esasi");
    // A code outside the table is shown as it stands, not as an empty text.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KazancTespitSekli, "4"), "4");
    EXPECT_TRUE(engine.ValidateRehberValue(rehber::KazancTespitSekli, "1"));
    // Codes are compared as text although the column is of an integer type, so "01" is not "1".
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::KazancTespitSekli, "01"));
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::KazancTespitSekli, ""));

    const TBynRehber* table = engine.GetRehber(rehber::KazancTespitSekli);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Caption, "Kazanç Tespit Şekli Rehberi");
    // Column 1 is the one displayed, which is why code "2" shows a description.
    EXPECT_EQ(std::tuple(table->DisplayColumnIndex, table->Width, table->Height), std::tuple(1, 400, 250));
    ASSERT_EQ(table->Columns.Count(), 2);
    EXPECT_EQ(std::tuple(table->Columns[0].Caption, table->Columns[0].FieldType, table->Columns[0].Width),
              std::tuple(QString("Kod"), ftInteger, 20));
    EXPECT_EQ(std::tuple(table->Columns[1].Caption, table->Columns[1].FieldType),
              std::tuple(QString("Aciklama"), ftString));
    EXPECT_EQ(table->Rows.Count(), 3);
    // Built once: a second request finds the same table.
    EXPECT_EQ(engine.GetRehber(rehber::KazancTespitSekli), table);
}

TEST(SampleEngine, TheStampDutyDocumentsShowTheirGroup)
{
    TXXXBeyannamesiEngine engine("000000000000001");
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::TurKodlari, "101"), "Belli parayı ihtiva eden kağıtlar");
    // The code is in the table, as its description below proves, but its group is empty. A code
    // that is missing would come back as "420".
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::TurKodlari, "420"), "");
    EXPECT_EQ(engine.GetRehberFieldValue(rehber::TurKodlari, "115ç", "aciklama"),
              "7/11/2013 tarihli ve 6502 sayılı Tüketicinin Korunması Hakkında Kanun kapsamında düzenlenen paket tur "
              "sözleşmeleri");
    EXPECT_EQ(engine.GetRehberFieldValue(rehber::TurKodlari, "420", "aciklama"),
              "Tabloda yazılı kağıtlar aslı 1,00 liradan fazla  maktu ve nispi vergiye tabi olanların resmi dairelere "
              "ibraz edilecek  özet, suret ve tercümeleri.");
    const TBynRehber* table = engine.GetRehber(rehber::TurKodlari);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::tuple(table->Caption, table->Width, table->Height), std::tuple(QString("turKodlari"), 1000, 600));
    EXPECT_EQ(table->Rows.Count(), 57);
    // The lettered codes keep the order of the schedule.
    EXPECT_EQ(table->Rows.List().at(17)->value(0), "115ç");
    int documents = 0;
    // Column 1 holds the group, and each match adds 1.
    for (const QStringList* row : table->Rows.List())
        documents += row->value(1) == u"Belli parayı ihtiva eden kağıtlar";
    EXPECT_EQ(documents, 29);
}

TEST(SampleEngine, SharedNamesAreTheSharedBuildersAndOtherNamesFindNothing)
{
    TXXXBeyannamesiEngine engine("000000000000001");
    EXPECT_EQ(engine.GetRehberDisplayValue("vergiDaireleri", "001103"), "FEKE MAL MÜDÜRLÜGÜ");
    // Names are matched by case: in small letters this one finds no table, and a code looked up
    // through it comes back unchanged.
    EXPECT_EQ(engine.GetRehber("kazanctespitsekli"), nullptr);
    EXPECT_EQ(engine.GetRehberDisplayValue("kazanctespitsekli", "2"), "2");
    // A second build of a filed name is refused, and the first table stays.
    const TBynRehber* table = engine.GetRehber(rehber::KazancTespitSekli);
    // Building by hand does not look for an existing table first, as GetRehber does. The call
    // above has already filed the name, so this one throws.
    EXPECT_THROW(engine.RehberleriOlustur(rehber::KazancTespitSekli), EDuplicateListKey);
    EXPECT_EQ(engine.GetRehber(rehber::KazancTespitSekli), table);
}

} // namespace
} // namespace tavelmor
