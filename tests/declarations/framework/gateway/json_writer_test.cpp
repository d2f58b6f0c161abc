/*
 * Checks the JSON texts that TBeyannameJsonHazirla makes for the gateway. The accrual body is
 * built from the declaration's stored row, so those tests change columns by SQL and read the row
 * again for each body, comparing text where the exact bytes matter. The declaration's own body is
 * built from a version's table of members and a source that stands in for the window, and is
 * compared as parsed JSON. The remaining tests call the writer's static conversions directly,
 * mostly with input that lies at or beyond the edge of what they take.
 */
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/gateway/json_writer.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "platform/table/table_model.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using Writer = TBeyannameJsonHazirla;

// A stored declaration with the gateway's number B-1 and a taxpayer type, from which the accrual
// body is built without a window.
class AccrualBody : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        Sql("UPDATE TBLBFORMMAS SET MUKELLLEFTIPI = 'SERMAYE_SIRKETLER'");
        Sql(QString("UPDATE BEYANNAME SET BEYANNAMEID = 'B-1' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    }

    // The assignments go into the SET clause as they stand, so texts must come quoted as SQL.
    // Columns that are not named keep what an earlier call gave them, and a second call within a
    // test builds on the first. Both arguments go to one arg call, so a percent sign in the
    // assignments is not taken for a placeholder.
    void Approve(const QString& assignments)
    {
        Sql(QString("UPDATE BEYANNAME SET %1 WHERE BEYANNAMENO = '%2'").arg(assignments, kBeyannameNo));
    }

    // Reads the row anew on each call, so a change made by Approve or Sql shows in the next body.
    // The writer gets no source, because the accrual body needs nothing from a window.
    QString Body() { return Writer(nullptr).BuildJsonTahakkuk(TBeyannameBaseData::Read(kBeyannameNo)); }

    static QJsonObject Json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
};

TEST_F(AccrualBody, IsTheIdAloneWithoutASpecialApproval)
{
    EXPECT_EQ(Body(), R"({"beyannameId":"B-1"})");
}

TEST_F(AccrualBody, OfACapitalCompanyFilingLateNamesItsPenalties)
{
    // The two bits of 5, 1 and 4, come out as KSS_1 and KSS_2. A GEREKCE of NULL leaves its member
    // out, while duzeltmeAciklama is written even when it has no text.
    Approve("KANSURGEC = 'E', CEZAIISLEMTUR = 5, GEREKCE = NULL, DUZELTMEBEYANACIK = ''");

    // Byte for byte: the members in their order, compact but for the blank after "type": and after "[".
    EXPECT_EQ(Body(), QString(R"({"beyannameId":"B-1",)"
                              R"("ozelOnaySecim":{"kanuniSuresindenSonra":true,"pismanlikTalebi":false,)"
                              R"("izah":false,"ihtiraziKayit":false},)"
                              R"("ozelOnayDetay":{"type": "GROUP","mukellefGrubu":"SERMAYE_SIRKETLER",)"
                              R"("cezaIslemTuru":[ "KSS_1","KSS_2"]},)"
                              R"("duzeltmeAciklama":""})"));

    // Without penalties the array is empty; a plea of regret alone is a group's too.
    Approve("KANSURGEC = 'H', PISTAL = 'E', CEZAIISLEMTUR = 0, GEREKCE = 'pişmanlık', DUZELTMEBEYANACIK = NULL");
    // KANSURGEC had to be set back to 'H' because the row still held the 'E' of the first
    // approval. Now that GEREKCE has a text, its member follows the array, and a NULL correction
    // text is written as an empty string just as a blank one is.
    EXPECT_EQ(Body(), QString(R"({"beyannameId":"B-1",)"
                              R"("ozelOnaySecim":{"kanuniSuresindenSonra":false,"pismanlikTalebi":true,)"
                              R"("izah":false,"ihtiraziKayit":false},)"
                              R"("ozelOnayDetay":{"type": "GROUP","mukellefGrubu":"SERMAYE_SIRKETLER",)"
                              R"("cezaIslemTuru":[ ],"gerekce":"pişmanlık"},)"
                              R"("duzeltmeAciklama":""})"));
}

TEST_F(AccrualBody, OfAnExplanationCarriesItsReferenceAndDateAndEscapesItsTexts)
{
    // The bits of 96, 32 and 64, stand for the two IZAH entries. In the E'' literal the database
    // turns \r, \n and \x01 into the control characters themselves; the plain literal after it
    // keeps its backslash as typed.
    Approve("IZAH = 'E', CEZAIISLEMTUR = 96, REFNO = 'R-9', TEBLIGTARIH = '2025-04-07', "
            "GEREKCE = E'Satır 1\\r\\n\"alıntı\"\\x01\\rSatır 3\\nSon', DUZELTMEBEYANACIK = 'düzeltme C:\\yol/1'");

    const QString body = Body();
    // A line break typed as CR LF goes as one \n; a lone CR stays \r.
    EXPECT_TRUE(body.contains(R"("gerekce":"Satır 1\n\"alıntı\"\u0001\rSatır 3\nSon")")) << body.toStdString();
    // The explanation decides the type of the detail, IZAH in place of GROUP, while the taxpayer's
    // group is still named beside it.
    EXPECT_TRUE(body.contains(R"("ozelOnayDetay":{"type": "IZAH","mukellefGrubu":"SERMAYE_SIRKETLER",)"
                              R"("cezaIslemTuru":[ "IZAH_1","IZAH_2"],"gerekce":)"))
        << body.toStdString();
    // The reference and the notification date close the detail, after the reason. In the
    // correction text the backslash is doubled and the slash goes unescaped.
    EXPECT_TRUE(body.endsWith(
        R"("referansNumarasi":"R-9","tebligTarihi":"2025-04-07"},"duzeltmeAciklama":"düzeltme C:\\yol/1"})"))
        << body.toStdString();
    // The body's spacing is not what a standard JSON writer would give, so it is parsed as well: a
    // reader must get back the same members and the texts as they were before escaping, apart from
    // the shortened line break.
    const QJsonObject detay = Json(body)["ozelOnayDetay"].toObject();
    EXPECT_EQ(detay, Json(R"({"type":"IZAH","mukellefGrubu":"SERMAYE_SIRKETLER","cezaIslemTuru":["IZAH_1","IZAH_2"],
        "gerekce":"Satır 1\n\"alıntı\"\u0001\rSatır 3\nSon","referansNumarasi":"R-9","tebligTarihi":"2025-04-07"})"));
    EXPECT_EQ(Json(body)["duzeltmeAciklama"], "düzeltme C:\\yol/1");
}

TEST_F(AccrualBody, IsNotMadeWithoutTheDatesAndTypesItNeeds)
{
    // An explanation without its notification date is refused with an exception, so no body comes
    // back at all.
    Approve("IZAH = 'E', TEBLIGTARIH = NULL");
    EXPECT_EQ(Refusal([this] { Body(); }), Message(9730).Text());

    // The date is still NULL here, yet the result is an empty body and message 3441 instead of the
    // exception: the missing taxpayer type is found before the date is looked at.
    Sql("UPDATE TBLBFORMMAS SET MUKELLLEFTIPI = NULL");
    EXPECT_EQ(Body(), "");
    EXPECT_TRUE(messages.Told(3441));
}

TEST_F(AccrualBody, IsKeptOnDiskUnderItsParameter)
{
    QTemporaryDir folder;
    // Neither yeni nor alt exists yet; the writer has to make the whole path before it can write.
    const QString target = folder.filePath("yeni/alt");
    SetSpecialParameter("BEYANNAME", "SAVEJSONFILE", target);

    const QString body = Body();

    const QString name = GetBeyannameTipiText(TBeyannameTipi::btKDV1) + "_" + kBeyannameNo + "__tahakkuk.txt";
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{name});
    // The file holds the same text as the returned body, with a UTF-8 byte order mark in front.
    // The body itself carries no mark.
    EXPECT_EQ(ReadFileBytes(QDir(target).filePath(name)), "\xEF\xBB\xBF" + body.toUtf8());
}

// A file name joined to no folder could end up wherever the program was started, so the test makes
// an empty folder the working one and looks for files there afterwards.
TEST_F(AccrualBody, IsNotKeptInTheWorkingFolderWhenTheParameterNamesNoFolder)
{
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working.path());
    SetSpecialParameter("BEYANNAME", "SAVEJSONFILE", "");

    // Refusal catches the exception, so the working folder is put back before anything is checked.
    // The folder belongs to the whole process, and the temporary one is deleted when the test
    // ends.
    const QString refusal = Refusal([this] { Body(); });

    QDir::setCurrent(previous);
    const QString name = GetBeyannameTipiText(TBeyannameTipi::btKDV1) + "_" + kBeyannameNo + "__tahakkuk.txt";
    // The refusal names the path that was tried, which is the file name behind a bare separator.
    EXPECT_EQ(refusal, Message(9747).Format(QDir::separator() + name).Text());
    EXPECT_EQ(QDir(working.path()).entryList(QDir::Files), QStringList());
}

/// The window of a declaration, with the fields and grid rows that a test gives it.
class Declaration : public DeclarationSource {
public:
    TBeyannameBaseData data;
    // Values by the control's name; a control that is not listed answers an empty Variant.
    QMap<QString, Variant> fields;
    // One map for each row of grdSatirlar, from column name to value. Other grids report no rows.
    QList<QMap<QString, Variant>> rows;

    const TBeyannameBaseData& BeyannameBaseData() const override { return data; }
    QString GetSurum() const override { return data.Surum; }
    QString GetOrginalCaption() const override { return {}; }
    Variant FieldValue(const QString& control) const override { return fields.value(control); }
    int GridRowCount(const QString& grid) const override { return grid == "grdSatirlar" ? int(rows.size()) : 0; }
    Variant CellValue(const QString&, int row, const QString& column) const override
    {
        // A missing row or column gives an empty Variant, which is how a test leaves a cell
        // unfilled.
        return rows.value(row).value(column);
    }
    bool ValidateFormData() override { return true; }
    // Throws as the interface's noreturn demands, so that a refusal reaches the test as an
    // Exception.
    [[noreturn]] void RaiseBeyanErr(const Caption& message) override { throw Exception(message); }
};

TEST(JsonRows, WriteAVersionsBodyFromItsTable)
{
    Declaration form;
    form.data.BeyannameTipi = TBeyannameTipi::btKDV1;
    form.data.Surum = "44";
    // January to March 2025 gives the period UC_AYLIK, and $bitis the last day of its last month,
    // 2025-03-31.
    form.data.BasYil = form.data.BitYil = 2025;
    form.data.BasAy = 1;
    form.data.BitAy = 3;
    form.data.DonemTipi = 1;
    // The blank txtAciklama and the unchecked chkIade are there to be left out of the body by
    // IfFilled and IfChecked.
    form.fields = {{"txtMatrah", "1.500,50"}, {"txtAciklama", " "}, {"txtTarih", QDate(2025, 4, 7)},
                   {"chkIhracat", true},      {"chkIade", false},   {"txtNot", "satır\n\"1\""}};
    // The second row has no TUTAR; as an Amount it is written as 0 and not left out.
    form.rows = {{{"KOD", "101"}, {"TUTAR", "10"}}, {{"KOD", "102"}}};
    VersionDescriptor version{.tipi = TBeyannameTipi::btKDV1, .surum = "44"};
    // Dots in the first text nest objects, so donem.tip and donem.yil share one donem. The second
    // text names a control, a value of the declaration after $, or a fixed text after =. The entry
    // ending in [] ties the array to a grid, and the entries below it name that grid's columns.
    version.json = {
        {"kodVer", "$kodVer"},
        {"donem.tip", "$donemTipi"},
        {"donem.yil", "$yil", ValueFormat::Integer},
        {"donem.bitis", "$bitis", ValueFormat::Date},
        {"matrah", "txtMatrah", ValueFormat::Amount},
        {"aciklama", "txtAciklama", ValueFormat::Text, Presence::IfFilled},
        {"not", "txtNot"},
        {"tarih", "txtTarih", ValueFormat::Date},
        {"ihracat", "chkIhracat", ValueFormat::Text, Presence::IfChecked},
        {"iade", "chkIade", ValueFormat::Text, Presence::IfChecked},
        {"sabit", "=H"},
        {"ekler.satirlar[]", "grdSatirlar"},
        {"ekler.satirlar[].kod", "KOD"},
        {"ekler.satirlar[].tutar", "TUTAR", ValueFormat::Amount},
    };

    const QString body = Writer(&form, &version).BuildJsonBeyanname(form.data);

    // Compared as objects, so the order of members and the spacing do not count; a member too many
    // or too few does.
    EXPECT_EQ(QJsonDocument::fromJson(body.toUtf8()).object(), QJsonDocument::fromJson(R"({
        "kodVer": "KDV1_44", "donem": {"tip": "UC_AYLIK", "yil": 2025, "bitis": "2025-03-31"}, "matrah": 1500.5,
        "not": "satır\n\"1\"", "tarih": "2025-04-07", "ihracat": true, "sabit": "H",
        "ekler": {"satirlar": [{"kod": "101", "tutar": 10}, {"kod": "102", "tutar": 0}]}})")
                                                                   .object())
        << body.toStdString();

    // A $ name that the writer does not know is an error and not an absent member, so a slip in a
    // version's table shows. Without a version there is no table, and the body is empty.
    version.json.Add({"yok", "$bilinmeyen"});
    EXPECT_THROW(Writer(&form, &version).BuildJsonBeyanname(form.data), Exception);
    EXPECT_EQ(Writer(&form).BuildJsonBeyanname(form.data), "");
}

TEST(JsonConversions, ReadTheValuesOfAForm)
{
    // The count of digits decides once blanks are trimmed: 10 for a tax number, 11 for a citizen's
    // number, and no member name for 12.
    EXPECT_EQ(Writer::KimlikNoAlani(" 1234567890 "), "VERGI_KIMLIK_NO");
    EXPECT_EQ(Writer::KimlikNoAlani("12345678901"), "TC_KIMLIK_NO");
    EXPECT_EQ(Writer::KimlikNoAlani("123456789012"), "");
    EXPECT_EQ(Writer::AyAdi("02"), "SUBAT");
    EXPECT_EQ(Writer::AyAdi("12"), "ARALIK");
    EXPECT_EQ(Writer::AyAdi("13"), "");
    EXPECT_EQ(Writer::AyAdi("x"), "");

    // Two different months make a three-month period that is known by its first month, while the
    // same month twice is a single one. A year that cannot be read becomes 0 and the month is
    // still taken.
    const struct {
        const char* text;
        const char* tip;
        int yil;
        const char* ay;
    } periods[] = {{"2024/01-2024/03", "UC_AYLIK", 2024, "01"},
                   {" 2024/05 ", "AYLIK", 2024, "05"},
                   {"2024/05-2024/05", "AYLIK", 2024, "05"},
                   {"x/05", "AYLIK", 0, "05"},
                   {"", "AYLIK", 0, ""}};
    for (const auto& period : periods) {
        const Writer::Donem donem = Writer::DonemCoz(period.text);
        EXPECT_EQ(donem.tip, period.tip) << period.text;
        EXPECT_EQ(donem.yil, period.yil) << period.text;
        EXPECT_EQ(donem.ay, period.ay) << period.text;
    }

    // The default is -1 so that it cannot be mistaken for a value read. In "x/2" it stands in for
    // the unreadable numerator alone, giving -1 / 2 = -0.5. A zero divisor gives the default, and
    // so does a point between thousands.
    const Decimal unset = -1;
    const struct {
        Variant value;
        Decimal read;
    } numbers[] = {{"9/10", 0.9_d},    {"5/0", unset}, {"", unset},     {"18,5", 18.5_d},
                   {"1.234,5", unset}, {" 7 ", 7},     {"x/2", -0.5_d}, {Variant(), unset}};
    for (const auto& [value, read] : numbers)
        EXPECT_EQ(Writer::JsonStrToFloat(value, unset), read) << value.AsString().toStdString();

    // A percentage becomes a ratio after rounding to a whole percent: 17.6 goes to 18 and then
    // 0.18, and 8,4 to 8 and then 0.08.
    EXPECT_EQ(Writer::VarToOranDef("18", unset), 0.18_d);
    EXPECT_EQ(Writer::VarToOranDef(18, unset), 0.18_d);
    EXPECT_EQ(Writer::VarToOranDef(Variant(), unset), unset);
    EXPECT_EQ(Writer::VarToOranDef("  ", unset), unset);
    EXPECT_EQ(Writer::VarToOranDef("x", unset), unset);
    EXPECT_EQ(Writer::VarToOranDef(Decimal::FromDouble(17.6), unset), 0.18_d);
    EXPECT_EQ(Writer::VarToOranDef("8,4", unset), 0.08_d);
    // Digits followed by other characters are not read in part; the default is returned.
    EXPECT_EQ(Writer::VarToIntDef("12x", 3), 3);
    EXPECT_EQ(Writer::VarToIntDef(" 42 ", 3), 42);
    EXPECT_EQ(Writer::VarToStrDef(Variant(), "yok"), "yok");
    EXPECT_EQ(Writer::VarToStrDef(" a ", "yok"), "a");
    EXPECT_EQ(Writer::VarToJsonFloatStr(Decimal(1500), 0), "1500");
    EXPECT_EQ(Writer::VarToJsonFloatStr("1234,50", 0), "1234.5");
    EXPECT_EQ(Writer::VarToJsonDate(QDate(2025, 3, 1)), "2025-03-01");
    EXPECT_EQ(Writer::VarToJsonDate("31.03.2025 14:30"), "2025-03-31");
    EXPECT_EQ(Writer::VarToJsonDate("yok"), "");
    // The bit 256 has no entry in the list and adds nothing to the two of 5.
    EXPECT_EQ(Writer::CezaIslemTuruListesi(5 | 256), QJsonArray({"KSS_1", "KSS_2"}));
}

TEST(JsonConversions, TellARowThatHoldsNothing)
{
    TableModel grid;
    grid.SetColumns({TableColumn("A", "A"), TableColumn("B", "B")});
    grid.SetValueAt(0, 0, "  ");
    // A zero is a value and fills its row, whereas the blanks in the other row count as nothing.
    grid.SetValueAt(1, 1, 0);
    EXPECT_TRUE(Writer::SatirBosMu(grid, 0));
    EXPECT_FALSE(Writer::SatirBosMu(grid, 1));
}

} // namespace
} // namespace tavelmor
