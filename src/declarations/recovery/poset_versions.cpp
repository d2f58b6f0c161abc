/*
 * Builds the descriptors of versions 7, 8 and 9 of this declaration. Poset_7 states the fields,
 * grids, XML rows and required rows in full, using small helpers for the kinds of column. Poset_8
 * and Poset_9 each take the version before and, through Patch, swap the lists that the product
 * columns look up. PosetSurumuOf holds the settings in which the versions differ apart from their
 * descriptors.
 */
#include "declarations/framework/preparer_fields.h"
#include "declarations/recovery/recovery_lists.h"
#include "declarations/recovery/recovery_rows.h"
#include "declarations/recovery/recovery_xml_writer.h"

namespace tavelmor {
namespace {

using namespace poset;

namespace msg {
constexpr Message Toplam{13512};
constexpr Message Ulke{13513};
constexpr Message IlKodu{13514};
constexpr Message VknTckn{13515};
constexpr Message Unvan{13516};
constexpr Message Aylar{11234};
constexpr Message PosetAdedi{13518};
constexpr Message KazanimTutari{13519};
constexpr Message Urun{13502};
constexpr Message DepozitoOnayKodu{13520};
constexpr Message BirimTutar{13521};
constexpr Message Miktar{609};
constexpr Message Tutar{632};
constexpr Message Dayanak{13524};
constexpr Message PlastikPoset{13503};
constexpr Message YurtIci{13505};
constexpr Message Ithal{13506};
constexpr Message OncekiYil{13507};
constexpr Message TahsilEdilmeyen{13510};
constexpr Message OncekiDonemMahsup{13525};
constexpr Message BuDonemMahsup{13526};
constexpr Message SonucA{13527};
constexpr Message MadeniYag{13529};
constexpr Message Elektrik{13530};
constexpr Message Ambalaj{13531};
constexpr Message Ilac{13532};
constexpr Message Pil{13533};
constexpr Message Aku{13534};
constexpr Message BitkiselYag{13535};
constexpr Message Lastik{13536};
constexpr Message SonucB{13537};
constexpr Message SonucC{13538};
constexpr Message SonucD{13539};
constexpr Message SonucE{13540};
constexpr Message Devreden{13541};
constexpr Message Odenecek{13542};
} // namespace msg

ColumnRow Metin(const char* grid, int n, Message caption, int maxLength = 0, const QString& mask = {})
{
    // Secim and Kod start from this row and change it, so a setting added here reaches their
    // columns as well.
    return {.name = Sutun(grid, n),
            .caption = caption,
            .mask = mask,
            .maxLength = maxLength,
            .parameters = kTumParametreler};
}

/// A column whose value is an item of one of the window's hidden lists, chosen through its button.
ColumnRow Secim(const char* grid, int n, Message caption, const char* box)
{
    ColumnRow row = Metin(grid, n, caption);
    // Typing is turned off because the value has to be an item of the list behind `choiceBox`.
    row.editable = false;
    row.choiceBox = box;
    return row;
}

ColumnRow Kod(const char* grid, int n, Message caption, const char* lookup, int maxLength)
{
    ColumnRow row = Metin(grid, n, caption, maxLength);
    // The name of the list the code is looked up in. This is the member that Patch replaces for a
    // later version.
    row.lookup = lookup;
    return row;
}

ColumnRow Adet(const char* grid, int n, Message caption)
{
    return {.name = Sutun(grid, n), .kind = ValueKind::Integer, .caption = caption, .parameters = kTumParametreler};
}

/// A line's amount or its unit's rate, worked out by the row's rule (recovery_form.cpp).
ColumnRow Hesaplanan(const char* grid, int n, Message caption, ValueKind kind, const char* sumTarget = "")
{
    // `sumTarget` names the form field that receives the column's total. It stays empty for a
    // rate, which is not summed, and the column is closed to typing because its value is worked
    // out.
    return {.name = Sutun(grid, n),
            .kind = kind,
            .caption = caption,
            .parameters = kTumParametreler,
            .sumTarget = sumTarget,
            .editable = false};
}

/// Product, deposit approval code, unit's rate, quantity and amount.
GridRow UrunTablosu(const char* grid, Message caption, const char* lookup, const char* total)
{
    // The three product grids share this layout and differ in caption, list and total field. The
    // product must stay column 1, since Patch looks for it there.
    return {.name = grid,
            .columns = {Kod(grid, 1, msg::Urun, lookup, 4), Metin(grid, 2, msg::DepozitoOnayKodu),
                        Hesaplanan(grid, 3, msg::BirimTutar, ValueKind::Text), Adet(grid, 4, msg::Miktar),
                        Hesaplanan(grid, 5, msg::Tutar, ValueKind::Amount, total)},
            .parameters = kTumParametreler,
            .caption = caption,
            .page = DigerUrunlerSayfasi};
}

} // namespace

const PosetSurumu& PosetSurumuOf(const QString& surum)
{
    // The table is static, so the returned reference stays valid after the call. Versions 7 and 8
    // keep the default of `dayanakListedeYoksaDur`; only version 9 sets it.
    static const PosetSurumu table[] = {
        {.surum = "7"},
        {.surum = "8"},
        {.surum = "9", .dayanakListedeYoksaDur = true},
    };
    for (const PosetSurumu& row : table) {
        if (row.surum == surum)
            return row;
    }
    // A version that is not in the table is an error, not a reason to fall back to a neighbouring
    // one.
    throw EDescriptorKey(surum);
}

// The base of the later versions: whatever is set here and not patched there applies to them as
// well.
VersionDescriptor Poset_7()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btPoset;
    descriptor.surum = "7";
    // Several of these totals are filled by a grid column: PlastikPosetToplam, YurtIciToplam,
    // IthalToplam, OncekiYilToplam and TahsilEdilmeyenToplam are each the `sumTarget` of an amount
    // column below. A total renamed here must be renamed there too.
    descriptor.fields = {
        AmountField(PlastikPosetToplam, msg::Toplam, PlastikPosetSayfasi, PlaPos),
        AmountField(YurtIciToplam, msg::Toplam, DigerUrunlerSayfasi, YurtIci),
        AmountField(IthalToplam, msg::Toplam, DigerUrunlerSayfasi, Ithal),
        AmountField(OncekiYilToplam, msg::Toplam, DigerUrunlerSayfasi, OncekiYil),
        AmountField(OncekiDonemMahsup, msg::OncekiDonemMahsup, MahsupSayfasi, MahsupGrubu, false),
        AmountField(BuDonemMahsup, msg::BuDonemMahsup, MahsupSayfasi, MahsupGrubu, false),
        AmountField(MahsupToplam, msg::Toplam, MahsupSayfasi, MahsupGrubu),
        AmountField(TahsilEdilmeyenToplam, msg::Toplam, MahsupSayfasi, TahsilEdilmeyen),
        AmountField(SonucPoset, msg::SonucA, SonucSayfasi, SonucGrubu),
        AmountField(SonucMadeniYag, msg::MadeniYag, SonucSayfasi, SonucGrubu),
        AmountField(SonucElektrik, msg::Elektrik, SonucSayfasi, SonucGrubu),
        AmountField(SonucAmbalaj, msg::Ambalaj, SonucSayfasi, SonucGrubu),
        AmountField(SonucIlac, msg::Ilac, SonucSayfasi, SonucGrubu),
        AmountField(SonucPil, msg::Pil, SonucSayfasi, SonucGrubu),
        AmountField(SonucAku, msg::Aku, SonucSayfasi, SonucGrubu),
        AmountField(SonucBitkiselYag, msg::BitkiselYag, SonucSayfasi, SonucGrubu),
        AmountField(SonucLastik, msg::Lastik, SonucSayfasi, SonucGrubu),
        AmountField(SonucB, msg::SonucB, SonucSayfasi, SonucGrubu),
        AmountField(SonucC, msg::SonucC, SonucSayfasi, SonucGrubu),
        AmountField(SonucD, msg::SonucD, SonucSayfasi, SonucGrubu),
        AmountField(SonucE, msg::SonucE, SonucSayfasi, SonucGrubu),
        AmountField(SonucDevreden, msg::Devreden, SonucSayfasi, SonucGrubu),
        AmountField(SonucOdenecek, msg::Odenecek, SonucSayfasi, SonucGrubu),
    };
    // The preparer's fields are added after the assignment above, which sets the whole list and
    // would drop anything added earlier.
    for (const FieldRow& row : PreparerFieldRows(DuzenleyenGrubu))
        descriptor.fields.Add(row);
    // In four of the grids a code column looks up the product. It is column 1 in the three made by
    // UrunTablosu, but column 2 in TahsilEdilmeyen, where column 1 holds the basis.
    descriptor.grids = {
        {.name = PlaPos,
         .columns = {Secim(PlaPos, 1, msg::Ulke, UlkeListesi), Kod(PlaPos, 2, msg::IlKodu, rehber::IlKodlari, 3),
                     Metin(PlaPos, 3, msg::VknTckn, 11, Rakamlar), Metin(PlaPos, 4, msg::Unvan),
                     Secim(PlaPos, 5, msg::Aylar, AyListesi), Adet(PlaPos, 6, msg::PosetAdedi),
                     Hesaplanan(PlaPos, 7, msg::KazanimTutari, ValueKind::Amount, PlastikPosetToplam)},
         .parameters = kTumParametreler,
         .caption = msg::PlastikPoset,
         .page = PlastikPosetSayfasi},
        UrunTablosu(YurtIci, msg::YurtIci, rehber::TurKodu, YurtIciToplam),
        UrunTablosu(Ithal, msg::Ithal, rehber::TurKodu, IthalToplam),
        UrunTablosu(OncekiYil, msg::OncekiYil, rehber::OncekiTurKodu, OncekiYilToplam),
        {.name = TahsilEdilmeyen,
         .columns = {Secim(TahsilEdilmeyen, 1, msg::Dayanak, DayanakListesi),
                     Kod(TahsilEdilmeyen, 2, msg::Urun, rehber::TurKodu, 4),
                     Hesaplanan(TahsilEdilmeyen, 3, msg::BirimTutar, ValueKind::Text),
                     Adet(TahsilEdilmeyen, 4, msg::Miktar),
                     Hesaplanan(TahsilEdilmeyen, 5, msg::Tutar, ValueKind::Amount, TahsilEdilmeyenToplam)},
         .parameters = kTumParametreler,
         .caption = msg::TahsilEdilmeyen,
         .page = MahsupSayfasi},
    };
    descriptor.xml = PosetXmlRows();
    // Versions 7 and 8 name their files as 7.
    descriptor.fileCode = "Poset_7";
    AddPreparerRequiredRows(descriptor.required);
    return descriptor;
}

namespace {

/// The version before, under the next version's text, with its product grids reading that version's lists.
VersionDescriptor Patch(VersionDescriptor before, const QString& surum,
                        std::initializer_list<std::pair<const char*, const char*>> lists)
{
    // `before` is passed by value, so the caller's descriptor is not touched. What the list below
    // does not name stays as Next hands it over.
    VersionDescriptor descriptor = before.Next(surum);
    for (const auto& [grid, list] : lists) {
        GridRow& row = descriptor.grids[grid];
        // The product column is 2 for TahsilEdilmeyen and 1 for the others. One side is made a
        // QString so that the texts are compared, not the pointers. A grid passed here must have
        // its product in one of these two places.
        row.columns[Sutun(grid, QString(grid) == TahsilEdilmeyen ? 2 : 1)].lookup = list;
    }
    return descriptor;
}

} // namespace

VersionDescriptor Poset_8()
{
    // The products on which nothing is collected keep version 7's rates.
    return Patch(Poset_7(), "8",
                 {{YurtIci, rehber::TurKodu8}, {Ithal, rehber::TurKodu8}, {OncekiYil, rehber::OncekiTurKodu8}});
}

VersionDescriptor Poset_9()
{
    // Patches version 8, not 7, so the chain runs 7, 8, 9. TahsilEdilmeyen is named here for the
    // first time and goes straight from TurKodu to TurKodu9.
    VersionDescriptor descriptor = Patch(Poset_8(), "9",
                                         {{YurtIci, rehber::TurKodu9},
                                          {Ithal, rehber::TurKodu9},
                                          {OncekiYil, rehber::OncekiTurKodu9},
                                          {TahsilEdilmeyen, rehber::TurKodu9}});
    // Replaces the code "Poset_7" set in the first version, so files of version 9 carry their own.
    descriptor.fileCode = "Poset_9";
    return descriptor;
}

} // namespace tavelmor
