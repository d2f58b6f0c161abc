/*
 * Checks the form definitions held as resources: each is loaded by name and then built into a
 * page, compared list by list, or laid out for print. Tables of resource names drive the first
 * three tests, and SCOPED_TRACE adds the form's name to a failure message, since one loop body
 * serves many forms. The last test instead loads a single page into a browser, reads its fields
 * into a DomPage and lets the page compute over those values.
 */
#include "declarations/pages/definition.h"
#include "declarations/pages/page_builder.h"
#include "declarations/pages/page_pick_list.h"
#include "declarations/pages/page_print.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

struct FormDefinition {
    const char* resName;
    // Stated for each form because the resource name does not settle it: kurumlar is expected to
    // report BynKdv.
    TBeyannameTip kind;
    std::vector<const char*> ids;
    // Left empty where there is no annex to check, so the loop over it does nothing; only poset
    // lists some.
    std::vector<const char*> annexes;
};

TEST(DeclarationForms, EachDefinitionHasTheFieldsItsWindowFillsAndACaptionForEach)
{
    // These ids must be present in every form of the table, so they are kept apart from each
    // form's own list.
    const std::vector<const char*> period{"TxtYil", "TxtVDKod", "ChbAylik", "ChbUcAylik", "ChbOca", "ChbAra"};
    const FormDefinition forms[] = {
        {"DamgaByn", BynDamga, {"txtVerkim", "txt17", "txt20"}, {}},
        {"Kdv2Byn", BynKdv2, {"txt1", "txt30", "txt33"}, {}},
        {"turizm", BynTurizm, {"txt1", "txt19", "txt22"}, {}},
        {"kurumlar", BynKdv, {"txt1", "txt10", "txt11", "txt15", "txt16"}, {}},
        {"poset",
         BynPoset,
         {"txt1", "TxtPlastikGekapTut", "TxtOncekiYilDepozito", "TxtUrunPil", "TxtUrunMadeniYag", "TxtUrunIlac",
          "TxtUrunElektrikliEsya", "TxtUrunBitkiYag", "TxtUrunAmbalaj", "TxtUrunAkü", "TxtUrunLastik",
          "TxtYurticiithalGekapTop", "TxtMahsupEdilecekGekap", "TxtYurticiUrunOdenecekGekap",
          "TxtSonrakiDonemeDevredenToplam"},
         {"Ek1", "Ek2", "Ek3", "Ek4", "Ek5"}},
    };
    for (const FormDefinition& form : forms) {
        SCOPED_TRACE(form.resName);
        const TBeyanObj page(Definition::FromResource(form.resName), false);
        EXPECT_EQ(page.BeyannameTip(), form.kind);
        for (const char* id : form.ids)
            EXPECT_FALSE(page.GetColNode(id).IsNull()) << id;
        for (const char* id : period)
            EXPECT_FALSE(page.GetColNode(id).IsNull()) << id;
        for (const char* id : form.annexes)
            EXPECT_FALSE(page.EkAlan(id).IsNull()) << id;
        // Goes through all the fields the page collected, not just the ids named above, so a new
        // field without a caption fails here too.
        for (const PageField& field : page.Fields())
            EXPECT_FALSE(field.col.Text("Caption").isEmpty()) << field.id.toStdString();
        // The parameters' page is built from the same definition.
        EXPECT_NO_THROW(TBeyanObj(Definition::FromResource(form.resName), true));
    }
}

/// A list of a definition heads each column of its rows by one caption: a caption of two words split in two would head
/// the values by its first word and an empty column by its second.
TEST(DeclarationForms, EachListOfADefinitionHasACaptionForEachValueOfItsRows)
{
    for (const char* resName :
         {"KdvByn", "MuhtByn", "GeciciByn", "DamgaByn", "Kdv2Byn", "turizm", "kurumlar", "poset"}) {
        for (const DefinitionNode& list : Definition::FromResource(resName).Rehberler()) {
            SCOPED_TRACE(std::string(resName) + " " + list.Text("Id").toStdString());
            QStringList captions;
            // Only the captions are wanted from this call; the values are counted from the row's
            // own text below.
            DefinitionListRows(list, &captions);
            // split keeps empty parts, so a value left blank between two semicolons still counts:
            // "A;;B" needs three captions.
            for (const DefinitionNode& row : list.Children())
                EXPECT_EQ(row.Text("Alanlar").split(u';').size(), captions.size()) << row.Text("Alanlar").toStdString();
        }
    }
}

/// Every box lies on the sheet, none over another, and a text as long as its field takes fits on the box's one line:
/// what wraps to a second line is cut off by the box's height.
TEST(DeclarationForms, EveryPageOfEveryFormPrintsWithinTheSheetAndItsBoxes)
{
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    // Serves only as the device the font is measured for; nothing is painted on it. The buffer is
    // declared first and therefore outlives the writer that holds its address.
    QPdfWriter sheet(&memory);
    // Must come before the metrics are made, because they take the device's resolution at
    // construction.
    sheet.setResolution(1200);
    const QFontMetricsF metrics(PagePrintFont(), &sheet);
    // Widths come in dots at 1200 to the inch, and an inch is 25.4 mm, so 2400 dots give 50.8. The
    // 1200 has to match the resolution set above.
    const auto millimetres = [&](const QString& text) { return metrics.horizontalAdvance(text) / 1200 * 25.4; };
    // Four repeats of 53 characters give 212, which bounds the longest text a field can be tested
    // with.
    const QString sample = QString("ÖRNEK SANAYİ VE TİCARET ANONİM ŞİRKETİ MERKEZ ŞUBESİ ").repeated(4);
    for (const char* resName :
         {"KdvByn", "MuhtByn", "GeciciByn", "DamgaByn", "Kdv2Byn", "turizm", "kurumlar", "poset"}) {
        SCOPED_TRACE(resName);
        Definition definition = Definition::FromResource(resName);
        // PagePrint counts pages from 1 while the list is indexed from 0, hence the sayfa - 1
        // below.
        for (int sayfa = 1; sayfa <= definition.Sayfalar().size(); ++sayfa) {
            // Each text field filled to its length.
            for (const DefinitionNode& table : definition.Sayfalar()[sayfa - 1].Children("Table")) {
                for (const DefinitionNode& row : table.Children("Row")) {
                    for (DefinitionNode col : row.Children("Col")) {
                        // A field without MaxLength has no length to fill to and keeps its value.
                        // A cut that ends on a blank is trimmed: 13 characters become the 12 of
                        // "ÖRNEK SANAYİ".
                        if (col.Text("DataTyp") == "Str" && col.Has("MaxLength"))
                            col.Set("Value", sample.left(col.Int("MaxLength")).trimmed());
                    }
                }
            }
            QList<PrintedBox> boxes;
            // An exception here ends the whole test, so the forms after this one are not reached.
            ASSERT_NO_THROW(boxes = PagePrint(definition, sayfa, 0, 0)) << sayfa;
            for (const PrintedBox& box : boxes) {
                const std::string where = QString("page %1 at %2,%3: %4")
                                              .arg(sayfa)
                                              .arg(box.box.x())
                                              .arg(box.box.y())
                                              .arg(box.text)
                                              .toStdString();
                EXPECT_GT(box.box.width(), 0) << where;
                // The limits are those of an upright A4 sheet, 210 by 297 mm.
                EXPECT_LE(box.box.right(), 210) << where;
                EXPECT_LE(box.box.bottom(), 297) << where;
                EXPECT_LE(millimetres(box.text), box.box.width()) << where;
                // Compares addresses to skip the box itself, since two different boxes may hold
                // equal text. Each pair is met twice, so one overlap is reported from both sides.
                for (const PrintedBox& other : boxes) {
                    if (&other != &box)
                        EXPECT_FALSE(box.box.intersects(other.box)) << where << " and " << other.text.toStdString();
                }
            }
        }
    }
}

TEST(DeclarationForms, TheCorporateTaxGoesFromTheProfitToWhatIsPaidOrRefunded)
{
    TKovWebBrowser browser;
    const TBeyanObj page(Definition::FromResource("kurumlar"), false);
    browser.LoadFromString(page.Html(), QUrl(kEmbeddedPage));
    DomPage values = browser.Dom().Read();
    // The first element names its type so that the list's type can be deduced; the others are
    // converted to it.
    for (const auto& [id, value] : {std::pair{"txt1", "1.000"}, {"txt3", "200"}, {"txt7", "400"}, {"txt12", "250"}})
        values.SetValue(id, value);
    // Works on the values read from the page and changes them in place; this test does not write
    // them back to the browser.
    page.ExpressionControl(values);
    EXPECT_EQ(values.Value("txt5"), "200");
    EXPECT_EQ(values.Value("txt10"), "800");
    EXPECT_EQ(values.Value("txt11"), "200");
    // With 200 in txt11 and 250 in txt12 the difference is 50 the other way: txt15 stops at zero
    // and txt16 takes the 50.
    EXPECT_EQ(values.Value("txt15"), "0");
    EXPECT_EQ(values.Value("txt16"), "50");
    // Only txt12 changes, and the second run must replace the earlier results: 200 less 50 leaves
    // 150 in txt15, and txt16 falls back to 0.
    values.SetValue("txt12", "50");
    page.ExpressionControl(values);
    EXPECT_EQ(values.Value("txt15"), "150");
    EXPECT_EQ(values.Value("txt16"), "0");
}

} // namespace
} // namespace tavelmor::pages
