/*
 * Builds the descriptor of each version of the declaration, the data from which its window and
 * file are made. Version 15 is built in full; each later one copies the version before it, applies
 * a patch if it has one, and then takes its own editions of the code lists from a table. A
 * descriptor thus passes through the whole chain: version 21 calls 20, which calls 19, and so on
 * down to 15. A change to an early version or its patch therefore reaches all the later ones,
 * unless a later patch sets the same thing again.
 */
#include "declarations/withholding/muhsgk_versions.h"

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/framework/preparer_fields.h"
#include "declarations/framework/version_window.h"
#include "declarations/withholding/muhsgk_captions.h"
#include "declarations/withholding/muhsgk_descriptor.h"
#include "declarations/withholding/muhsgk_form.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

/// The columns of each list that has editions.
constexpr std::pair<const char*, const char*> kOdemeTuruSutunlari[] = {
    {"cxgrdtblvwVergiyeTabiIslemler", "clVTIOdemeTurKodu"}, {"cxgrdtblvwOdemeler", "clOdemeTurKodu"}};
// Both free-zone grids take the same edition of the list, so a choice made in one has the same
// codes in the other.
constexpr std::pair<const char*, const char*> kSerbestBolgeSutunlari[] = {{"cxgrdtblvwGVTT", "clGVTTSBSeesol"},
                                                                          {"cxgrdtblvwGVTT3", "clGVTTGVSeesol"}};
constexpr std::pair<const char*, const char*> kTeknolojiBolgesiSutunlari[] = {{"cxgrdtblvwG4KB2", "clG4KBgv46isrilg"}};

namespace msg {
constexpr Message Gvk17Tablosu{12751};
constexpr Message HizmetErbaninAdiSoyadi{12752};
constexpr Message TcKimlikNumarasi{12173};
constexpr Message PaySenetlerininVerilisTarihi{12753};
constexpr Message BirYillikBrutUcretTutari{12754};
constexpr Message PaySenetlerininRayicBedeli{12755};
constexpr Message SaglananMenfaat{12756};
constexpr Message IstisnayaKonuEdilenTutar{12757};
constexpr Message IstisnaTutaraIsabetEdenGelirVergisi{12758};
constexpr Message CalisaninAdiSoyadi{12950};
constexpr Message CalisaninTcKimlikNosu{12951};
constexpr Message CalismayaIliskinBrutUcretTutariToplami{12952};
constexpr Message ArgeUcretMatrahi{12953};
constexpr Message ArgeAzamiUcretMatrahi{12954};
constexpr Message ArgeTesvikMatrahiVergisi{12955};
constexpr Message ArgeUcretMatrahiVergisi{12956};
constexpr Message MahsupEdilebilecekAsgariUcretVergisi{12957};
// Two captions for the tax left after the offset: this one is used in the R&D employees' grid, the
// next one in the technology-zone grid.
constexpr Message MahsupSonrasiVergiTutari{12958};
constexpr Message MahsupSonrasiVergiTutar{12959};
constexpr Message CalisanTcKimlikNosu{12960};
constexpr Message CalisaninTCKimlikNo{12961};
constexpr Message IstisnaKapsamindakiUcretMatrahi{12962};
constexpr Message VergiyeTabiUcretMatrahi{12963};
constexpr Message TerkinEdilecekTutaraIliskinBilgiler{12967};
constexpr Message CalisanlarinaVeVergilendirmeyeIliskinBilgiler{12968};
constexpr Message GemiCalisanlari{13001};
constexpr Message GemiSicilNumarasi{13002};
constexpr Message CalismayaIliskinBrutUcret{13003};
constexpr Message KesilmeyenGelirVergisi{13004};
constexpr Message RuhsatSicilBilgisi{13005};
using muhsgk::msg::IsciTuru;
using muhsgk::msg::IseBaslamaTarihi;
using muhsgk::msg::TerkinEdilecekTutar;
} // namespace msg

// No patch: what sets this version apart is its row in MuhSgkSurumleri, with new editions of the
// wage codes and the free zones.
VersionDescriptor MuhSgk_17()
{
    return MuhSgkFollowing(MuhSgk_16(), "17");
}

// Again a change of lists alone, here the wage codes and the technology zones.
VersionDescriptor MuhSgk_18()
{
    return MuhSgkFollowing(MuhSgk_17(), "18");
}

// The wage codes are the one list that changes here; the free zones and technology zones keep the
// editions of version 18.
VersionDescriptor MuhSgk_19()
{
    return MuhSgkFollowing(MuhSgk_18(), "19");
}

/// What is left of a tax after the minimum wage's is offset, never below 0: worked out, not entered.
ColumnRow Remainder(const char* name, Message caption, const char* tax, const char* offset)
{
    // Kept as worked out, not at the amounts' places: the write-off is its rate's part of this very figure, and an
    // imported tax of a tenth of a kuruş would otherwise move it by half of one.
    constexpr int kWorkedOut = 8;
    // With a tax of 1500 and an offset of 1200 the column shows 300; with a tax of 1000 and the
    // same offset it shows 0. The order of the inputs matters: the tax comes first and the offset
    // is taken from it.
    return {.name = name,
            .kind = ValueKind::Amount,
            .caption = caption,
            .computed = {.kind = ComputedRule::Excess, .inputs = {tax, offset}, .decimals = kWorkedOut},
            .editable = false};
}

} // namespace

// The patch of version 20: reworks the employees' grids of the technology zones, the R&D annex and
// law 6550, then the rows of the file. Existing columns are renamed or hidden under their old
// names and not removed, so whatever refers to a column by name still finds it.
void MuhSgkArgeCalisanlariniYenile(VersionDescriptor& descriptor)
{
    auto& teknoloji = descriptor.grids["cxgrdtblvwG4KB"].columns;
    teknoloji["clG4KBgv46CasadSad"].caption = msg::CalisaninAdiSoyadi;
    teknoloji["clG4KBgv46Casack"].caption = msg::CalisaninTcKimlikNosu;
    // The mask and the length are set together in each of the three grids, both for the 11 digits
    // of an identity number.
    teknoloji["clG4KBgv46Casack"].mask = DigitsMask(11);
    teknoloji["clG4KBgv46Casack"].maxLength = 11;
    // Hiding a column does not stop it from feeding a total, so its target is cleared as well.
    // Otherwise figures that the user cannot see would still count in a field of the page.
    for (const char* column : {"clG4KBgv46CasaalmaplUct", "clG4KBgv46CasargcrMaah", "clG4KBgv46CasargerTur"}) {
        teknoloji[column].hidden = true;
        teknoloji[column].sumTarget.clear();
    }
    // Each new column names the one before it as its neighbour, so the grid shows them in the
    // order of this list. With one fixed neighbour for all, each would push the earlier ones to
    // the right and the order would be reversed.
    QString after = "clG4KBgv46CasargerTur";
    for (ColumnRow column : {AmountColumn("clG4KBgv46CaIlBrUcTut", msg::CalismayaIliskinBrutUcretTutariToplami),
                             AmountColumn("clG4KBgv46ArgeUcrMat", msg::ArgeUcretMatrahi),
                             AmountColumn("clG4KBgv46ArgeAzUcrMat", msg::ArgeAzamiUcretMatrahi),
                             AmountColumn("clG4KBgv46ArgeVergiTut", msg::ArgeTesvikMatrahiVergisi),
                             AmountColumn("clG4KBgv46ArgeVergiTut2", msg::ArgeUcretMatrahiVergisi),
                             AmountColumn("clG4KBgv46MahEdVerTut", msg::MahsupEdilebilecekAsgariUcretVergisi),
                             Remainder("clG4KBgv46AsUcVerTut", msg::MahsupSonrasiVergiTutar, "clG4KBgv46ArgeVergiTut2",
                                       "clG4KBgv46MahEdVerTut"),
                             Remainder("clG4KBgv46TerEdTut", msg::TerkinEdilecekTutar, "clG4KBgv46ArgeVergiTut2",
                                       "clG4KBgv46MahEdVerTut")}) {
        // The name is copied before the column is moved into the grid; after the move its own name
        // can no longer be relied on.
        const QString name = column.name;
        teknoloji.Add(std::move(column), after);
        after = name;
    }
    // The two remainders of this grid have the same inputs and so show equal figures; the total is
    // taken from this one.
    teknoloji["clG4KBgv46TerEdTut"].sumTarget = "txtGvk4691TopKesVergiTut";
    descriptor.grids["cxgrdtblvwG4KB"].caption = msg::TerkinEdilecekTutaraIliskinBilgiler;

    auto& arge = descriptor.grids["cxgrdtblvwGVSE"].columns;
    arge["clGVSEGVtojCisAdya"].caption = msg::CalisaninAdiSoyadi;
    arge["clGVSEGVtojCisTC"].caption = msg::CalisanTcKimlikNosu;
    arge["clGVSEGVtojCisTC"].mask = DigitsMask(11);
    arge["clGVSEGVtojCisTC"].maxLength = 11;
    arge["clGVSEGVtojAeUettri"].caption = msg::ArgeUcretMatrahi;
    // The new tax columns take the place of this one, which stays in the grid but out of sight.
    arge["clGVSEGVtojAeH"].hidden = true;
    // The starting point is set afresh, as it still names a column of the technology-zone grid.
    after = "clGVSEGVtojAeUettri";
    for (ColumnRow column : {AmountColumn("clGVSEGVAzUcMat", msg::ArgeAzamiUcretMatrahi),
                             AmountColumn("clGVSEGVTesUcMatUzHesVerTut", msg::ArgeTesvikMatrahiVergisi),
                             AmountColumn("clGVSEGVUcMatUzHesVerTut", msg::ArgeUcretMatrahiVergisi),
                             AmountColumn("clGVSEGVMahEdVerTut", msg::MahsupEdilebilecekAsgariUcretVergisi),
                             Remainder("clGVSEGVAsUcVerTut", msg::MahsupSonrasiVergiTutari, "clGVSEGVUcMatUzHesVerTut",
                                       "clGVSEGVMahEdVerTut")}) {
        const QString name = column.name;
        arge.Add(std::move(column), after);
        // Moves the neighbour on, as in the first grid, so the tax left after the offset ends up
        // last, behind both of its inputs.
        after = name;
    }
    // The write-off is the rate's part of the tax left after the offset; without a rate, nothing.
    arge["clGVSEGVtojTkidiceut"].computed.kind = ComputedRule::PercentOfAny;
    // The amount comes first, then the rate. A tax of 500 left after the offset and a rate of 80
    // write off 400.
    arge["clGVSEGVtojTkidiceut"].computed.inputs = QStringList{"clGVSEGVAsUcVerTut", "clGVSEGVtojTkira"};

    // Law 6550's employees get the same treatment: new columns, four old ones hidden, and a total
    // that moves to a new source.
    auto& altyapi = descriptor.grids["cxgrdtblvwBKBI2"].columns;
    // The cell cannot be typed in; its text comes from the choice box named here.
    altyapi.Insert({.name = "clBKBI2kaun50IsciTuru",
                    .kind = ValueKind::Text,
                    .caption = msg::IsciTuru,
                    .parameters = kTumParametreler,
                    .editable = false,
                    .choiceBox = "cbBKBI2kaun50IsciTuru"},
                   "clBKBIkaun50linPjedu");
    altyapi["clBKBIkaun50linTN"].caption = msg::CalisaninTCKimlikNo;
    altyapi["clBKBIkaun50linTN"].mask = DigitsMask(11);
    altyapi["clBKBIkaun50linTN"].maxLength = 11;
    // The column has a date picker but is of the text kind, unlike the start date in the ship grid
    // of version 21, which is a real date.
    altyapi.Add(
        {.name = "clBKBIkaun50Tarih", .kind = ValueKind::Text, .caption = msg::IseBaslamaTarihi, .datePicker = true},
        "clBKBIkaun50linTN");
    // These four lose their totals for the same reason as the hidden columns above, before a new
    // column is given the total further down.
    for (const char* column :
         {"clBKBIkaun50linCisanre", "clBKBIkaun50linTlacr", "clBKBIkaun50linEeElecr", "clBKBIkaun50linKilyeV"}) {
        altyapi[column].hidden = true;
        altyapi[column].sumTarget.clear();
    }
    altyapi.Add(AmountColumn("clBKBIkaun50linCIBUT", msg::CalismayaIliskinBrutUcretTutariToplami));
    altyapi.Add(AmountColumn("clBKBIkaun50linIKUM", msg::IstisnaKapsamindakiUcretMatrahi));
    altyapi.Add(AmountColumn("clBKBIkaun50linVTUM", msg::VergiyeTabiUcretMatrahi));
    // Of the three amounts added, this one alone gets a total here: the gross wage and the exempt
    // part stay out of the field.
    altyapi["clBKBIkaun50linVTUM"].sumTarget = "txtKanun6550Ucret";
    descriptor.grids["cxgrdtblvwBKBI2"].caption = msg::CalisanlarinaVeVergilendirmeyeIliskinBilgiler;
    // The rows so far are handed over and the result is put back, so this version's file builds on
    // that of the version before. Without the assignment the descriptor would be left with rows
    // that have been moved away.
    descriptor.xml = MuhSgk_20XmlRows(std::move(descriptor.xml));
}

namespace {

// Its lists are the same editions as those of version 19; all that is new comes from the patch.
VersionDescriptor MuhSgk_20()
{
    return MuhSgkFollowing(MuhSgk_19(), "20", MuhSgkArgeCalisanlariniYenile);
}

} // namespace

// The patch of version 21: a grid of ships' employees on a page of its own, one more column in
// "cxgrdtblvwYMIB", a deduction that becomes a computed field, and the file's rows to go with
// them.
void MuhSgkGemiCalisanlariniEkle(VersionDescriptor& descriptor)
{
    // Makes a text column that accepts parameters. A length above 0 means digits: 7 gives a mask
    // of seven digits and a limit of 7. With the default of 0 there is no mask, and free text is
    // possible.
    const auto text = [](const char* name, Message caption, int length = 0) {
        return ColumnRow{.name = name,
                         .kind = ValueKind::Text,
                         .caption = caption,
                         .mask = length ? DigitsMask(length) : QString(),
                         .maxLength = length,
                         .parameters = kTumParametreler};
    };
    ColumnRow name = text("cl4990GemiAdSoyad", msg::CalisaninAdiSoyadi);
    // Set afterwards and not passed as the length, since a length of 50 would also give the column
    // a mask of 50 digits, which no name could fit.
    name.maxLength = 50;
    descriptor.grids.Add({.name = "cxgrdtblvw4990Gemi",
                          .columns = {text("cl4990GemiSicilNo", msg::GemiSicilNumarasi, 7),
                                      std::move(name),
                                      text("cl4990GemiTcNo", msg::CalisaninTCKimlikNo, 11),
                                      {.name = "cl4990GemiIseBasTar",
                                       .kind = ValueKind::Date,
                                       .caption = msg::IseBaslamaTarihi,
                                       .datePicker = true},
                                      AmountColumn("cl4990GemiBrutUcret", msg::CalismayaIliskinBrutUcret),
                                      AmountColumn("cl4990GemiKesGV", msg::KesilmeyenGelirVergisi)},
                          .parameters = kTumParametreler,
                          .caption = msg::GemiCalisanlari,
                          .page = "ts4990Gemi"});
    // Nine digits, with the mask and limit that the helper sets from that length.
    descriptor.grids["cxgrdtblvwYMIB"].columns.Add(text("clYMIBymaRuhSicNo", msg::RuhsatSicilBilgisi, 9));
    // The deduction of article 33 is its annex's total, not typed.
    descriptor.fields["txtGvk33KesTutari"].computed = true;
    descriptor.xml = MuhSgk_21XmlRows(std::move(descriptor.xml));
}

namespace {

// The patch runs on a descriptor that already holds the changes of version 20, so it can rely on
// the columns added there.
VersionDescriptor MuhSgk_21()
{
    return MuhSgkFollowing(MuhSgk_20(), "21", MuhSgkGemiCalisanlariniEkle);
}

// Each constant ties a type and version number to the function that builds the descriptor and the
// one that opens the window. They hold the functions' addresses, and all seven versions open
// through the same function.
const DeclarationVersion kVersion15{TBeyannameTipi::btMuhSgk, "15", &MuhSgk_15, &OpenMuhSgk};
const DeclarationVersion kVersion16{TBeyannameTipi::btMuhSgk, "16", &MuhSgk_16, &OpenMuhSgk};
const DeclarationVersion kVersion17{TBeyannameTipi::btMuhSgk, "17", &MuhSgk_17, &OpenMuhSgk};
const DeclarationVersion kVersion18{TBeyannameTipi::btMuhSgk, "18", &MuhSgk_18, &OpenMuhSgk};
const DeclarationVersion kVersion19{TBeyannameTipi::btMuhSgk, "19", &MuhSgk_19, &OpenMuhSgk};
const DeclarationVersion kVersion20{TBeyannameTipi::btMuhSgk, "20", &MuhSgk_20, &OpenMuhSgk};
const DeclarationVersion kVersion21{TBeyannameTipi::btMuhSgk, "21", &MuhSgk_21, &OpenMuhSgk};

} // namespace

// One row for each version: its number, then the editions of the wage codes, free zones and
// technology zones. A new version needs its row here before its descriptor can be built, since
// BindEditions raises for a number it does not find. The table is made at the first call and stays
// in place, so references to its rows remain valid.
const QList<MuhSgkSurumu>& MuhSgkSurumleri()
{
    static const QList<MuhSgkSurumu> table = {
        {"15", "odemeturkodlari", "serbestBolgeler", "teknolojiBolgeleri"},
        {"16", "odemeturkodlari", "serbestBolgeler", "teknolojiBolgeleri"},
        {"17", "odemeturkodlari17", "serbestBolgeler17", "teknolojiBolgeleri"},
        {"18", "odemeturkodlari18", "serbestBolgeler17", "teknolojiBolgeleri18"},
        {"19", "odemeturkodlari19", "serbestBolgeler17", "teknolojiBolgeleri18"},
        {"20", "odemeturkodlari19", "serbestBolgeler17", "teknolojiBolgeleri18"},
        {"21", "odemeturkodlari21", "serbestBolgeler17", "teknolojiBolgeleri21"},
    };
    return table;
}

// Gives the first variant's version that matches one of the second variant; any other type gets
// its number back unchanged.
int MuhSgkIlkVaryantSurumu(TBeyannameTipi tipi, int surum)
{
    if (tipi != TBeyannameTipi::btMuhSgk2)
        return surum;
    // Versions 7 to 10 match 15 to 18, and 11 and 12 match 20 and 21. The step grows by one after
    // 10 because no version of the second variant corresponds to 19.
    return surum <= 10 ? surum + 8 : surum + 9;
}

// Makes a version from the one before without changing that one. The patch may be null, for a
// version that differs in its lists alone.
VersionDescriptor MuhSgkFollowing(const VersionDescriptor& before, const char* surum, void (*patch)(VersionDescriptor&))
{
    // The copy still carries the lists of the version before, which hold until BindEditions
    // replaces them.
    VersionDescriptor descriptor = before.Next(surum);
    if (patch)
        patch(descriptor);
    // Comes after the patch, so that a grid which the patch adds or changes is also given this
    // version's lists.
    BindEditions(descriptor);
    return descriptor;
}

// Same layout as the first variant's table. Version 11 is the one row with a fifth value, a code
// for its file; the other rows leave it null.
const QList<MuhSgkSurumu>& MuhSgk2Surumleri()
{
    // The second variant's wage codes are a short list of their own in every version; its free zones change with
    // version 9, its technology zones with version 10.
    static const QList<MuhSgkSurumu> table = {
        {"7", "odemeturkodlari2", "serbestBolgeler", "teknolojiBolgeleri"},
        {"8", "odemeturkodlari2", "serbestBolgeler", "teknolojiBolgeleri"},
        {"9", "odemeturkodlari2", "serbestBolgeler9", "teknolojiBolgeleri"},
        {"10", "odemeturkodlari2", "serbestBolgeler9", "teknolojiBolgeleri18"},
        {"11", "odemeturkodlari2", "serbestBolgeler9", "teknolojiBolgeleri18", "Muhsgk2_11"},
        {"12", "odemeturkodlari2", "serbestBolgeler9", "teknolojiBolgeleri21"},
    };
    return table;
}

// Points the code columns at this version's editions of their lists and sets the file code. The
// type picks the table and the version number picks the row, so both must be set in the
// descriptor, and its grids must be there, before this is called.
void BindEditions(VersionDescriptor& descriptor)
{
    // Points into one of the two static tables and not at a copy, so it may still be used after
    // the loop that finds it.
    const MuhSgkSurumu* row = nullptr;
    const bool ikinci = descriptor.tipi == TBeyannameTipi::btMuhSgk2;
    for (const MuhSgkSurumu& surum : ikinci ? MuhSgk2Surumleri() : MuhSgkSurumleri()) {
        if (descriptor.surum == surum.surum)
            row = &surum;
    }
    // An unknown version stops here: the row is read right below and cannot be missing from this
    // point on.
    if (!row)
        RaiseDescriptorKey(descriptor.surum);
    // Set for every version, to an empty text when the row has no code. A version that is built
    // from one with a code therefore does not keep it.
    descriptor.fileCode = row->dosyaKodu ? row->dosyaKodu : QString();
    // Generic because the column tables differ in length: two pairs for wage codes and free zones,
    // one for technology zones.
    const auto bind = [&](const auto& columns, const char* list) {
        // The second variant has no payments grid.
        for (const auto& [grid, column] : columns) {
            // The test covers the grid but not the column: a grid that is present must have the
            // column named in the table.
            if (descriptor.grids.Find(grid))
                descriptor.grids[grid].columns[column].lookup = list;
        }
    };
    bind(kOdemeTuruSutunlari, row->odemeTurleri);
    bind(kSerbestBolgeSutunlari, row->serbestBolgeler);
    bind(kTeknolojiBolgesiSutunlari, row->teknolojiBolgeleri);
}

// The start of the chain, and the one version here that does not come from another. Type and
// version are filled in first and the lists bound last, as BindEditions reads the first two and
// writes into the grids.
VersionDescriptor MuhSgk_15()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btMuhSgk;
    descriptor.surum = "15";
    descriptor.grids = MuhSgkGrids();
    descriptor.fields = MuhSgkFields();
    descriptor.xml = MuhSgk_15XmlRows();
    // A wage paid, and its tax withheld.
    descriptor.required.Add(
        {.target = "cxgrdtblvwVergiyeTabiIslemler",
         .cells = {{"clVTIOdemeTurKodu", "011"}, {"clVTIGayrisafiTut", "1000"}, {"clVTIVergiKesTut", "200"}}});
    // The workplace whose payments they are.
    descriptor.required.Add(
        {.target = "cxgrdtblvwIB", .cells = {{"clIBtxisCE", "471101"}, {"clIBtxisreNo", "1234567890"}}});
    // The preparer's rows are added to the same list, after the two of this declaration.
    AddPreparerRequiredRows(descriptor.required);
    BindEditions(descriptor);
    return descriptor;
}

// Returns a new grid at each call, which the caller adds to its own descriptor. The five amounts
// are given no computing rule and no total here. The identity number is held to 11 digits, while
// the name has a limit of 30 characters and no mask.
GridRow MuhSgkGvk17Tablosu()
{
    // The employees given shares free or at a discount, with the wage exemption of article 17, on a page of its own.
    return {.name = "cxgrdtblvwGvkMad17Kap",
            .columns = {{.name = "clGvkMad17Kap_1",
                         .kind = ValueKind::Text,
                         .caption = msg::HizmetErbaninAdiSoyadi,
                         .maxLength = 30,
                         .parameters = kTumParametreler},
                        {.name = "clGvkMad17Kap_2",
                         .kind = ValueKind::Text,
                         .caption = msg::TcKimlikNumarasi,
                         .mask = DigitsMask(11),
                         .maxLength = 11,
                         .parameters = kTumParametreler},
                        {.name = "clGvkMad17Kap_3",
                         .kind = ValueKind::Date,
                         .caption = msg::PaySenetlerininVerilisTarihi,
                         .datePicker = true},
                        AmountColumn("clGvkMad17Kap_4", msg::BirYillikBrutUcretTutari),
                        AmountColumn("clGvkMad17Kap_5", msg::PaySenetlerininRayicBedeli),
                        AmountColumn("clGvkMad17Kap_6", msg::SaglananMenfaat),
                        AmountColumn("clGvkMad17Kap_7", msg::IstisnayaKonuEdilenTutar),
                        AmountColumn("clGvkMad17Kap_8", msg::IstisnaTutaraIsabetEdenGelirVergisi)},
            .parameters = kTumParametreler,
            .caption = msg::Gvk17Tablosu,
            .page = "tsGVK17"};
}

// The patch is written in place: a lambda that captures nothing converts to the plain function
// pointer that MuhSgkFollowing takes. It adds a grid and its rows of the file, and the lists keep
// the editions of version 15.
VersionDescriptor MuhSgk_16()
{
    return MuhSgkFollowing(MuhSgk_15(), "16", [](VersionDescriptor& descriptor) {
        descriptor.grids.Add(MuhSgkGvk17Tablosu());
        descriptor.xml = MuhSgk_16XmlRows(std::move(descriptor.xml));
    });
}

// One window class serves every version registered above; the differences lie in the descriptors.
// The data is moved on, so the window takes it over without a further copy.
TBasisKovForm* OpenMuhSgk(const ProgramContext& context, TBeyannameBaseData data)
{
    return OpenVersion<TFrmBeyannameMuhSgk>(context, std::move(data));
}

} // namespace tavelmor
