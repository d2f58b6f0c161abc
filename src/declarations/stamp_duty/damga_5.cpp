/*
 * Builds the descriptor of version 5 of the stamp duty declaration: one grid of papers drawn up,
 * two totals under it, the rows of its XML file and a sample record. The parts are tied together
 * by control names: the grid's two amount columns name the total fields they add up to, and the
 * totals name the grid as their section. Nothing is calculated here; the function only fills in
 * the data.
 */
#include "declarations/stamp_duty/stamp_duty_engine.h"
#include "declarations/stamp_duty/stamp_duty_rows.h"
#include "declarations/stamp_duty/stamp_duty_xml_writer.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Sira{1393};
constexpr Message DuzenlemeTarihi{3193};
constexpr Message No{3194};
constexpr Message TuruKodu{3195};
constexpr Message Aciklama{541};
constexpr Message IcerdigiBelliPara{3196};
constexpr Message DamgaVergisi{3198};
// Both total fields carry this one caption, so only their control names tell them apart.
constexpr Message Toplam{644};
constexpr Message DuzenlenenKagitlar{3192};
} // namespace msg

} // namespace

// Each call builds a new descriptor and returns it by value, so a caller may change its copy
// without affecting another's.
VersionDescriptor DamgaVergisi_5()
{
    using namespace damga;
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btDamgaVergisi;
    descriptor.surum = "5";
    // Both fields are computed from the grid: papers of 100000 and 50000 give 150000 in
    // BelliParaToplami. A control renamed here must be renamed in the column's sumTarget as well.
    descriptor.fields = {
        {.control = BelliParaToplami,
         .kind = ValueKind::Amount,
         .caption = msg::Toplam,
         .page = VergiBildirimiSayfasi,
         .section = VergiBildirimi,
         .computed = true},
        {.control = DamgaVergisiToplami,
         .kind = ValueKind::Amount,
         .caption = msg::Toplam,
         .page = VergiBildirimiSayfasi,
         .section = VergiBildirimi,
         .computed = true},
    };
    // The kind of paper is picked from the KagitTurleri list and holds four characters at most;
    // columns that state no kind keep the descriptor's default.
    descriptor.grids = {
        {.name = VergiBildirimi,
         .columns =
             {
                 {.name = Sira, .kind = ValueKind::Integer, .caption = msg::Sira, .parameters = kTumParametreler},
                 {.name = DuzenlemeTarihi,
                  .kind = ValueKind::Date,
                  .caption = msg::DuzenlemeTarihi,
                  .parameters = kTumParametreler,
                  .datePicker = true},
                 {.name = No, .caption = msg::No, .maxLength = 20, .parameters = kTumParametreler},
                 {.name = TuruKodu,
                  .caption = msg::TuruKodu,
                  .maxLength = 4,
                  .lookup = rehber::KagitTurleri,
                  .parameters = kTumParametreler},
                 {.name = Aciklama, .caption = msg::Aciklama, .maxLength = 256, .parameters = kTumParametreler},
                 {.name = IcerdigiBelliPara,
                  .kind = ValueKind::Amount,
                  .caption = msg::IcerdigiBelliPara,
                  .parameters = kTumParametreler,
                  .sumTarget = BelliParaToplami},
                 {.name = DamgaVergisi,
                  .kind = ValueKind::Amount,
                  .caption = msg::DamgaVergisi,
                  .parameters = kTumParametreler,
                  .sumTarget = DamgaVergisiToplami},
             },
         .parameters = kTumParametreler,
         .caption = msg::DuzenlenenKagitlar,
         .page = VergiBildirimiSayfasi},
    };
    // DamgaVergisiXmlRows is not told the version, so anything peculiar to version 5 would have to
    // be changed in descriptor.xml after this assignment.
    descriptor.xml = DamgaVergisiXmlRows();
    // A paper drawn up, of a kind with a rate, its amount and its duty.
    descriptor.required.Add({.target = "cxgrdtblvwVergiBildirimi",
                             .cells = {{"clVBSira", "1"},
                                       {"clVBDuzenlemeTarihi", "15.03.2025"},
                                       {"clVBNo", "S-001"},
                                       {"clVBTuruKodu", "101"},
                                       {"clVBIcerdigiBelliPara", "100000"},
                                       {"clVBDamgaVergisi", "948,80"}}});
    return descriptor;
}

} // namespace tavelmor
