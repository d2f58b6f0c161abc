#include "platform/data/data_source.h"
#include "platform/data/memory_data_set.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

struct DataSetTest : testing::Test {
    DataSetTest()
    {
        rows.Open();
        rows.AppendRecord({"100", "Kasa", 10});
        rows.AppendRecord({"102", "İŞ BANKASI", 20});
        rows.AppendRecord({"120", "Alıcılar", 30});
        rows.First();
    }

    QString Codes() const
    {
        QStringList codes;
        for (int row = 0; row < rows.RecordCount(); ++row)
            codes << rows.ValueAt(row, 0).AsString();
        return codes.join(' ');
    }

    TMemoryDataSet rows{{{"KOD", ftString, 5}, {"ISIM", ftString}, {"TUTAR", ftFloat}, {"TARIH", ftDate}}};
};

/// An edit box reduced to its text.
struct BoundText {
    BoundText(TDataSource& source, const QString& field)
    {
        link.OnDataChange += [this] { text = link.Field() ? link.Field()->Text() : QString(); };
        link.OnUpdateData += [this] { link.Field()->SetText(text); };
        link.SetFieldName(field);
        link.SetDataSource(&source);
    }

    void Type(const QString& typed)
    {
        if (!link.Edit())
            return;
        text = typed;
        link.Modified();
    }

    TFieldDataLink link;
    QString text;
};

TEST_F(DataSetTest, AWrittenFieldStartsAnEditThatCancelUndoesAndMovingPosts)
{
    rows["kod"] = "1234567";
    EXPECT_EQ(rows.State(), dsEdit);
    EXPECT_EQ(rows["KOD"].Value(), "12345");
    EXPECT_EQ(rows["KOD"].OldValue(), "100");
    rows.Cancel();
    EXPECT_EQ(rows["KOD"].Value(), "100");

    rows["KOD"] = "101";
    rows.Next();
    rows.Insert();
    rows["KOD"] = "X";
    rows.Post();
    rows.Last();
    rows.Delete();
    EXPECT_EQ(Codes(), "101 X 102");
}

// What a window writes into a new row as its defaults is no change to keep: moving off the row drops it. A typed value
// makes it one, which moving posts with the defaults.
TEST_F(DataSetTest, MovingDropsANewRowOfDefaultsAndPostsATypedOne)
{
    rows.AfterInsert += [&] { rows["TUTAR"] = 5; };
    rows.Insert();
    EXPECT_FALSE(rows.Modified());
    rows.Next();
    EXPECT_EQ(Codes(), "100 102 120");

    rows.Insert();
    rows["KOD"] = "101";
    EXPECT_TRUE(rows.Modified());
    rows.Next();
    EXPECT_FALSE(rows.Modified());
    EXPECT_EQ(Codes(), "100 101 102 120");
    EXPECT_EQ(rows.ValueAt(1, 2), 5);
}

// A new row that its window filled on the user's word holds from its start, as a typed one does: moving posts it.
TEST_F(DataSetTest, ANewRowHeldByItsWindowIsPostedWithNothingTyped)
{
    rows.AfterInsert += [&] {
        rows["KOD"] = "101";
        rows.HoldNewRow();
    };
    rows.Insert();
    EXPECT_TRUE(rows.Modified());
    rows.Next();
    EXPECT_EQ(Codes(), "101 100 102 120");
    rows.Edit();
    EXPECT_FALSE(rows.Modified());
}

// A value that the window works out by itself, and what its handlers write in turn, hold a new row no more than its
// defaults do; once something is typed, moving posts the row with them.
TEST_F(DataSetTest, AWorkedOutValueIsNoChangeToKeepButIsPostedWithATypedOne)
{
    rows["TUTAR"].OnChange += [&] { rows["ISIM"] = "Hesaplanan"; };
    rows.Insert();
    rows["TUTAR"].SetDerived(5);
    EXPECT_FALSE(rows.Modified());
    EXPECT_TRUE(rows["ISIM"].IsEdited());
    rows.Next();
    EXPECT_EQ(Codes(), "100 102 120");

    rows.Insert();
    rows["TUTAR"].SetDerived(6);
    rows["KOD"] = "101";
    rows["TUTAR"].SetDerived(7);
    EXPECT_TRUE(rows.Modified());
    rows.Next();
    EXPECT_EQ(Codes(), "100 101 102 120");
    EXPECT_EQ(rows.ValueAt(1, 2), 7);
    EXPECT_EQ(rows.ValueAt(1, 1), "Hesaplanan");
}

// A handler of a worked-out value may save the row and begin the next one. That row holds what its own start gave
// it: neither the change of the row saved, which would have an empty row saved after it, nor the loss of a row that
// its window filled on the user's word.
TEST_F(DataSetTest, TheRowThatAWorkedOutValuesHandlerBeginsIsNotTakenForTheRowSaved)
{
    bool held = false;
    rows.AfterInsert += [&] {
        if (!held)
            return;
        rows["KOD"] = "105";
        rows.HoldNewRow();
    };
    rows["TUTAR"].OnChange += [&] { rows.Insert(); };

    rows.Insert();
    rows["KOD"] = "101";
    rows["TUTAR"].SetDerived(5);
    EXPECT_EQ(rows.State(), dsInsert);
    EXPECT_FALSE(rows.Modified());
    rows.Last();
    EXPECT_EQ(Codes(), "101 100 102 120");

    rows.Insert();
    held = true;
    rows["TUTAR"].SetDerived(6);
    EXPECT_TRUE(rows.Modified());
    rows.Last();
    EXPECT_EQ(Codes(), "101 100 102 105 120");
}

TEST_F(DataSetTest, HandlersRefuseByThrowing)
{
    rows["TUTAR"].OnValidate += [&] {
        if (rows["TUTAR"].AsDecimal() < 0)
            Abort();
    };
    EXPECT_THROW(rows["TUTAR"] = -1, EAbort);
    EXPECT_EQ(rows["TUTAR"].Value(), 10);
    EXPECT_FALSE(rows.AnyFieldEdited());

    rows.BeforePost += [] { Abort(); };
    rows["KOD"] = "X";
    EXPECT_THROW(rows.Next(), EAbort);
    EXPECT_EQ(rows.State(), dsEdit);
    EXPECT_EQ(rows["KOD"].Value(), "X");
    EXPECT_EQ(Codes(), "100 102 120");
}

TEST_F(DataSetTest, PostTakesWhatIsStillTypedInAControl)
{
    TDataSource source(rows);
    BoundText amount(source, "tutar");
    BoundText date(source, "tarih");
    amount.Type("1.234,50");
    date.Type("31.02.2025");
    EXPECT_THROW(rows.Post(), EConvertError);
    date.Type("28.02.2025");
    rows.Post();
    EXPECT_EQ(rows.ValueAt(0, 2), 1234.5_d);
    EXPECT_EQ(rows.ValueAt(0, 3), QDate(2025, 2, 28));

    rows.Next();
    EXPECT_EQ(amount.text, "20");
    rows.Close();
    EXPECT_EQ(amount.text, "");
}

TEST_F(DataSetTest, LocateFoldsAsTurkishAndKeepsThePositionOnAMiss)
{
    TDataSource source(rows);
    BoundText code(source, "KOD");
    EXPECT_TRUE(rows.Locate("ISIM;TUTAR", {"iş ban", 20}, {.CaseInsensitive = true, .PartialKey = true}));
    EXPECT_EQ(code.text, "102");
    EXPECT_FALSE(rows.Locate("ISIM", {"kasa"}));
    EXPECT_EQ(code.text, "102");
    EXPECT_FALSE(rows.Eof());
}

// A whole number typed into a field is refused where the field's type cannot hold it, as a branch code of eleven
// digits in a column of integers, and the field keeps its value.
TEST(FieldTest, ATypedWholeNumberMustFitItsField)
{
    TMemoryDataSet rows{{{"KISA", ftSmallint}, {"TAM", ftInteger}, {"UZUN", ftLargeint}}};
    rows.Open();
    rows.AppendRecord({1, 1, 1});
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"KISA", "32767", true},       {"KISA", "32768", false},      {"KISA", "-32768", true},
        {"TAM", "2147483647", true},   {"TAM", "2147483648", false},  {"TAM", "12345678901", false},
        {"TAM", "-2147483649", false}, {"UZUN", "12345678901", true},
    };
    for (const auto& [field, typed, fits] : cases) {
        rows[field].SetValue(1);
        if (fits) {
            rows[field].SetText(typed);
            EXPECT_EQ(rows[field].Text(), typed) << field;
        } else {
            EXPECT_THROW(rows[field].SetText(typed), EConvertError) << field << " " << typed;
            EXPECT_EQ(rows[field].AsInteger(), 1) << field;
        }
    }
}

// A text longer than its field is cut to the field's length in characters, as the database counts them: one outside
// the basic plane counts once and stays whole.
TEST(FieldTest, ALongTextIsCutToWholeCharacters)
{
    TMemoryDataSet rows{{{"KOD", ftString, 3}}};
    rows.Open();
    rows.AppendRecord({""});
    const std::pair<QString, QString> cases[] = {
        {"ABCD", "ABC"},
        {"A\U0001F600B", "A\U0001F600B"},
        {"AB\U0001F600C", "AB\U0001F600"},
        {"ABC\U0001F600", "ABC"},
    };
    for (const auto& [typed, kept] : cases) {
        rows["KOD"].SetValue(typed);
        EXPECT_EQ(rows["KOD"].AsString(), kept) << typed.toStdString();
    }
}

TEST(DataLinkTest, OutlivesItsDataSetAndSource)
{
    auto rows = std::make_unique<TMemoryDataSet>(std::vector<TFieldDef>{{"KOD"}});
    rows->Open();
    auto source = std::make_unique<TDataSource>(*rows);
    BoundText code(*source, "KOD");
    code.Type("1");
    rows.reset();
    EXPECT_EQ(code.link.Field(), nullptr);
    source.reset();
    EXPECT_FALSE(code.link.Edit());
}

} // namespace
} // namespace tavelmor
