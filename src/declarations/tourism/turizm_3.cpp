/*
 * Builds the descriptor of version 3 of the tourism contribution declaration: its fields, grids,
 * file rows and required entries. The two activity grids share one layout, made by
 * FaaliyetTablosu, and their amount columns name the total fields they add up into. Those names,
 * like the grids', come from tourism_rows.h, so the fields, the columns and the XML table refer to
 * the same controls. The preparer's fields and required rows are added from the shared helpers.
 */
#include "declarations/framework/preparer_fields.h"
#include "declarations/tourism/tourism_rows.h"
#include "declarations/tourism/tourism_xml_writer.h"

namespace tavelmor {
namespace {

using namespace turizm;

namespace msg {
// The namespace keeps captions apart from controls of the same name: `msg::Matrah` is a caption,
// while plain `Matrah` is the field `txtMatrahTop`.
constexpr Message VudSatis{13565};
constexpr Message Kira{13566};
constexpr Message PayOrani{13567};
constexpr Message HesaplananPay{13568};
constexpr Message Kurum{13569};
constexpr Message TesisAdi{13570};
constexpr Message BelgeTarihi{13571};
constexpr Message BelgeSayisi{13572};
constexpr Message Toplam{644};
constexpr Message GenelToplam{774};
constexpr Message Matrah{13575};
constexpr Message OdenecekPay{13576};
} // namespace msg

// An amount column whose values add up into the field `sumTarget`. `computed` closes the column to
// typing; only the contribution, column 5, passes it.
ColumnRow Tutar(const QString& grid, int n, Message caption, const char* sumTarget, bool computed = false)
{
    return {.name = Sutun(grid, n),
            .kind = ValueKind::Amount,
            .caption = caption,
            .parameters = kTumParametreler,
            .sumTarget = sumTarget,
            .editable = !computed};
}

/// An activity, its vud sales and rent, the rate it owes and the contribution that the row's rule works out.
GridRow FaaliyetTablosu(const char* grid, Message caption, const char* box, const char* tutar, const char* kira,
                        const char* pay)
{
    // The column numbers are a contract with the XML writer, which reads 1 as the activity and 2
    // to 5 as sales, rent, rate and contribution. The activity is not typed into the cell but
    // comes from the choice box, since the rate depends on its exact text. The rate has no sum
    // target because adding rates up would mean nothing.
    return {.name = grid,
            .columns = {{.name = Sutun(grid, 1),
                         .caption = caption,
                         .parameters = kTumParametreler,
                         .editable = false,
                         .choiceBox = box},
                        Tutar(grid, 2, msg::VudSatis, tutar),
                        Tutar(grid, 3, msg::Kira, kira),
                        {.name = Sutun(grid, 4),
                         .kind = ValueKind::Rate,
                         .caption = msg::PayOrani,
                         .parameters = kTumParametreler,
                         .editable = false},
                        Tutar(grid, 5, msg::HesaplananPay, pay, true)},
            .parameters = kTumParametreler,
            .caption = caption,
            .page = MatrahSayfasi};
}

} // namespace

VersionDescriptor Turizm_3()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btTurizmKatkiPayi;
    descriptor.surum = "3";
    // The first six fields are the sum targets of the two activity grids and must keep the names
    // passed to FaaliyetTablosu below. No column adds into the general totals or the three amounts
    // of the notice, so their values do not come from a column's sum. The general totals belong to
    // the reduced grid's section, and the notice's amounts to no section.
    descriptor.fields = {
        AmountField(FaaliyetTutar, msg::Toplam, MatrahSayfasi, Faaliyet),
        AmountField(FaaliyetKira, msg::Toplam, MatrahSayfasi, Faaliyet),
        AmountField(FaaliyetPay, msg::Toplam, MatrahSayfasi, Faaliyet),
        AmountField(IndirimliTutar, msg::Toplam, MatrahSayfasi, Indirimli),
        AmountField(IndirimliKira, msg::Toplam, MatrahSayfasi, Indirimli),
        AmountField(IndirimliPay, msg::Toplam, MatrahSayfasi, Indirimli),
        AmountField(GenelTutar, msg::GenelToplam, MatrahSayfasi, Indirimli),
        AmountField(GenelKira, msg::GenelToplam, MatrahSayfasi, Indirimli),
        AmountField(GenelPay, msg::GenelToplam, MatrahSayfasi, Indirimli),
        AmountField(Matrah, msg::Matrah, VergiBildirimiSayfasi, ""),
        AmountField(HesaplananPay, msg::HesaplananPay, VergiBildirimiSayfasi, ""),
        AmountField(OdenecekPay, msg::OdenecekPay, VergiBildirimiSayfasi, ""),
    };
    for (const FieldRow& row : PreparerFieldRows(DuzenleyenGrubu))
        descriptor.fields.Add(row);
    // The businesses' grid has its own layout: it holds no amounts and feeds no total. Its first
    // column has a choice box too, but unlike the activity grids it does not switch editing off.
    // The certificate's date is the one column there that names no parameters.
    descriptor.grids = {
        FaaliyetTablosu(Faaliyet, captions::Faaliyetler, FaaliyetListesi, FaaliyetTutar, FaaliyetKira, FaaliyetPay),
        FaaliyetTablosu(Indirimli, captions::IndirimliFaaliyetler, IndirimliListesi, IndirimliTutar, IndirimliKira,
                        IndirimliPay),
        {.name = Isletme,
         .columns =
             {{.name = Sutun(Isletme, 1),
               .caption = captions::IndirimliFaaliyetler,
               .parameters = kTumParametreler,
               .choiceBox = IsletmeListesi},
              {.name = Sutun(Isletme, 2), .caption = msg::Kurum, .maxLength = 36, .parameters = kTumParametreler},
              {.name = Sutun(Isletme, 3), .caption = msg::TesisAdi, .maxLength = 36, .parameters = kTumParametreler},
              {.name = Sutun(Isletme, 4), .kind = ValueKind::Date, .caption = msg::BelgeTarihi, .datePicker = true},
              {.name = Sutun(Isletme, 5), .caption = msg::BelgeSayisi, .parameters = kTumParametreler}},
         .parameters = kTumParametreler,
         .caption = captions::IndirimliIsletme,
         .page = IsletmeSayfasi},
    };
    // The writer takes its rows from this member rather than calling TurizmXmlRows itself, so a
    // change made to the descriptor's rows reaches the file.
    descriptor.xml = TurizmXmlRows();
    descriptor.fileCode = "TURIZM_3";
    // An activity that owes the contribution, with its sales.
    descriptor.required.Add(
        {.target = Faaliyet,
         .cells = {{Sutun(Faaliyet, 1), "#0"}, {Sutun(Faaliyet, 2), "1000"}, {Sutun(Faaliyet, 3), "0"}}});
    // Added after the activity's row, so the required list holds the declaration's own entry first
    // and the preparer's after it.
    AddPreparerRequiredRows(descriptor.required);
    return descriptor;
}

} // namespace tavelmor
