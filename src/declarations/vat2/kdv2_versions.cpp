/*
 * Builds the descriptors that tell the rest of the program which fields, grids, file elements and
 * required rows the return has. Small helpers make the recurring columns, the three tax tables and
 * the repeated file elements, and Kdv2_15 puts them together into a whole version. Kdv2_16 starts
 * from the registered version 15 and changes only what differs, placing its new columns and
 * elements by the names of existing ones. A column or element renamed or dropped in version 15
 * therefore also affects version 16. Columns, computed rules, sum targets and file rows are tied
 * together by the name constants alone.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/preparer_fields.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/vat2/kdv2_captions.h"
#include "declarations/vat2/kdv2_rows.h"

namespace tavelmor {
namespace {

using namespace kdv2;

// These short names fill the format place in the element tables below. D does more than choose a
// format: ListeSatirlari also takes it as the sign that an element may be left out.
constexpr ValueFormat A = ValueFormat::Amount;
constexpr ValueFormat N = ValueFormat::Integer;
constexpr ValueFormat T = ValueFormat::Text;
constexpr ValueFormat D = ValueFormat::Date;
/// The sellers' amounts and those of the optional withholdings' annex: the numbers as they stand, not as amounts.
constexpr ValueFormat Num = ValueFormat::Number;
/// Taxes worked out in the grids keep every place, as the file wants them; the totals show the amount decimals.
constexpr int kTumBasamaklar = 8;

// A code typed as text, such as 101 or 250, with a list to look it up in. The length of 3 is fixed
// here, so the columns with codes of one character are written out in full instead.
ColumnRow KodSutunu(const char* name, Message caption, const char* lookup)
{
    return {.name = name, .caption = caption, .maxLength = 3, .lookup = lookup, .parameters = kTumParametreler};
}

// A value picked from a list, used for the VAT rates. The share columns are choices too, but they
// are written out where they are needed because they also carry a rule that proposes their value.
ColumnRow SecimSutunu(const char* name, Message caption, const char* lookup)
{
    return {
        .name = name, .kind = ValueKind::Choice, .caption = caption, .lookup = lookup, .parameters = kTumParametreler};
}

// The mask is optional. The identity columns give a length and a mask that say the same thing, 11
// with eleven digits and 10 with ten, so change the two together.
ColumnRow MetinSutunu(const char* name, Message caption, int maxLength, const QString& mask = {})
{
    return {.name = name, .caption = caption, .mask = mask, .maxLength = maxLength, .parameters = kTumParametreler};
}

// The rule arrives by value and its decimals are overwritten here, so a caller's own setting for
// them has no effect. The column cannot be edited, since its value comes from the rule, and its
// sum goes to the field named by sumTarget.
ColumnRow VergiSutunu(const char* name, ComputedRule rule, const char* sumTarget)
{
    rule.decimals = kTumBasamaklar;
    return {.name = name,
            .kind = ValueKind::Amount,
            .caption = msg::Vergi,
            .computed = rule,
            .sumTarget = sumTarget,
            .editable = false};
}

/// A table of the tax note: an operation, its base, its VAT rate and the tax of both.
GridRow VergiTablosu(const char* name, Message caption, const char* lookup, const char* columns[4],
                     const char* sumTarget)
{
    // The four names are taken by position: operation, base, rate, tax. The array parameter is
    // really a pointer, so the compiler does not notice a shorter array or a wrong order. The tax
    // is the rate's percentage of the base: 1000 at 20 gives 200.
    return {.name = name,
            .columns = {KodSutunu(columns[0], msg::IslemTuru, lookup),
                        AmountColumn(columns[1], msg::Matrah, columns[1]),
                        SecimSutunu(columns[2], msg::Oran, rehber::Kdv2Oranlari),
                        VergiSutunu(columns[3], {.kind = ComputedRule::Percent, .inputs = {columns[1], columns[2]}},
                                    sumTarget)},
            .parameters = kTumParametreler,
            .caption = caption,
            .page = VergiBildirimiSayfasi};
}

/// The items of a list of a grid's rows, each child from a column.
void ListeSatirlari(RowList<XmlRow>& rows, const QString& item, const char* grid,
                    std::initializer_list<std::tuple<const char*, const char*, ValueFormat>> children,
                    const char* rowsWith = "")
{
    // The brackets mark the element that repeats for each row of the grid, and the children hang
    // under that same path, as in ozel/kesintiler/kesinti[]/soyadi. Kdv2_16 finds its anchors by
    // these exact texts, so a change in how they are built must be made there too.
    const QString repeated = item + "[]";
    rows.Add({.path = repeated, .source = grid, .presence = Presence::IfFilled, .rowsWith = rowsWith});
    // The children are added in the order of the list given. An empty date is left out, while the
    // other children are written even when their cell is empty.
    for (const auto& [element, column, format] : children)
        rows.Add({.path = repeated + "/" + element,
                  .source = column,
                  .format = format,
                  .presence = format == D ? Presence::IfFilled : Presence::Always});
}

// Gives version 15's file rows in the order in which they are added: the head, the three tax
// tables, the sellers, the totals, then the annexes. Version 16 places its extra elements among
// them.
RowList<XmlRow> Kdv2XmlRows()
{
    RowList<XmlRow> rows = DeclarationHeadRows({.paraBirimi = true, .mukellefAsEntered = true});
    // The table of operations withheld in full is the schema's `tevkifatUygulanmayanlar`.
    ListeSatirlari(
        rows, "ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan", TTU,
        {{"islemTuru", TTUIslemTuru, T}, {"matrah", TTUMatrah, A}, {"vergi", TTUVergi, A}, {"oran", TTUOran, N}});
    // The order of the children belongs to the file, not to the grid: the tax comes before the
    // rate here, while the grid shows the rate first.
    ListeSatirlari(rows, "ozel/istegeBagliTamTevkifatUygulananlar/istegeBagliTamTevkifatUygulanan", IBTTU,
                   {{"islemTuru", IBTTUIslemTuru, T},
                    {"matrah", IBTTUMatrah, A},
                    {"vergi", IBTTUVergi, A},
                    {"oran", IBTTUOran, N}});
    // The share of a partial withholding is a column of the grid in version 15 as well, but it has
    // no element here. Version 16 adds one after oran.
    ListeSatirlari(
        rows, "ozel/tevkifatUygulananlar/tevkifatUygulanan", KTU,
        {{"islemTuru", KTUIslemTuru, T}, {"matrah", KTUMatrah, A}, {"vergi", KTUVergi, A}, {"oran", KTUOran, N}});
    // Base and withheld tax go out as plain numbers, unlike the tables above, which use the amount
    // format. The operation, foreign identity, rate and ratio are missing because version 15's
    // sellers have no such columns.
    ListeSatirlari(rows, "ozel/kesintiler/kesinti", Kesinti,
                   {{"soyadi", KesSoyadi, T},
                    {"adi", KesAdi, T},
                    {"tcKimlikNo", KesTcNo, T},
                    {"vergiNo", KesVKNo, T},
                    {"vergiyeTabiMatrah", KesVTMatrah, Num},
                    {"tutar", KesTevkifKdvTut, Num},
                    {"odemeTuru", KesOdemeTuru, T}});
    rows.Add({.path = "ozel/ToplamMatrah", .source = VBKdvMatrah, .format = A});
    rows.Add({.path = "ozel/hesaplanan", .source = VBTevEdilenKdv, .format = A});
    // Written as its edit shows it, 0,00 as 0.0; only an edit that is empty or holds the bare text 0 leaves it out.
    rows.Add({.path = "ozel/fazlaVeYersizHesaplanan",
              .source = VBIlaveEdileKdv,
              .format = A,
              .presence = Presence::IfShown});
    // This and the other totals are read from the window's fields and not summed from the rows
    // here, so they have to be up to date before the file is made.
    rows.Add({.path = "ozel/odenmesiGereken", .source = VBOdenGerekKdv, .format = A});
    // An import without its operation is no item of the annex.
    ListeSatirlari(rows, "ozel/ekler/tevkifatIthalatUygulananlar/tevkifatIthalatUygulanan", TTKI,
                   {{"islemTuru", TTKIIslemTuru, T},
                    {"tarih", TTKISerDolGBTar, D},
                    {"sayi", TTKISerDolGBSay, N},
                    {"odemeninMuhteviyati", TTKIOdemeMuht, T}},
                   TTKIIslemTuru);
    // Series and number are separate elements here, whereas the gateway's body joins them into one
    // text. The kind of invoice comes in with version 16, after unvan.
    ListeSatirlari(rows, "ozel/ekler/istegeBagliTamTevkifatUygulananlarEk/istegeBagliTamTevkifatUygulananEk", IBTTUK,
                   {{"tckn", IBTTUKTcNo, T},
                    {"vkn", IBTTUKVkn, T},
                    {"unvan", IBTTUKUnvan, T},
                    {"faturaBelgeTarihi", IBTTUKFatBelgeTar, D},
                    {"seriNo", IBTTUKFatBelgeSeri, T},
                    {"siraNo", IBTTUKFatBelgeSiraNo, T},
                    {"islemTuru", IBTTUKIslemTur, T},
                    {"islemTutari", IBTTUKIslemTut, Num},
                    {"kdvOran", IBTTUKKdvOran, N},
                    {"vergi", IBTTUKVergi, Num}});
    return rows;
}

} // namespace

// Describes version 15 in full. The helpers above are used for what repeats, and the grids with
// columns of their own are spelled out.
VersionDescriptor Kdv2_15()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btKDV2;
    // Kdv2_16 looks its base up by this type and the text 15, so the two places must agree.
    descriptor.surum = "15";
    // The totals belonging to a grid name that grid as their last argument, while those of the
    // whole return name only their page. The added VAT is written out in full with its own
    // parameters; it is also the one tax note amount that goes into the gateway's body.
    descriptor.fields = {
        AmountField(YurtDisiMatrah, msg::YurtDisiOdemelerToplami, KesintiSayfasi, Kesinti),
        AmountField(YurtDisiTevkifTut, msg::YurtDisiOdemelerToplami, KesintiSayfasi, Kesinti),
        AmountField(GenelUygMatrah, msg::GenelUygulamaToplami, KesintiSayfasi, Kesinti),
        AmountField(GenelUygTevkif, msg::GenelUygulamaToplami, KesintiSayfasi, Kesinti),
        AmountField(GenelTopMatrah, msg::GenelToplam, KesintiSayfasi, Kesinti),
        AmountField(GenelTopTevkifTut, msg::GenelToplam, KesintiSayfasi, Kesinti),
        AmountField(TTUToplamVergi, msg::VergiToplami, VergiBildirimiSayfasi, TTU),
        AmountField(IBTTUTopVergi, msg::VergiToplami, VergiBildirimiSayfasi, IBTTU),
        AmountField(KTUTopVergi, msg::VergiToplami, VergiBildirimiSayfasi, KTU),
        AmountField(VBKdvMatrah, msg::KdvMatrahi, VergiBildirimiSayfasi),
        AmountField(VBTevEdilenKdv, msg::TevkifEdilenKdv, VergiBildirimiSayfasi),
        {.control = VBIlaveEdileKdv,
         .kind = ValueKind::Amount,
         .caption = msg::IlaveEdilecekKdv,
         .parameters = kTumParametreler,
         .page = VergiBildirimiSayfasi},
        AmountField(VBOdenGerekKdv, msg::OdenmesiGerekenKdv, VergiBildirimiSayfasi),
        AmountField(IBTTUKTutarTop, msg::IstegeBagliTutarToplami, EklerSayfasi, IBTTUK),
        AmountField(IBTTUKVergiTop, msg::IstegeBagliVergiToplami, EklerSayfasi, IBTTUK),
    };
    // The preparer's fields are shared rows, appended after the return's own and tied to the
    // preparer's group by its name.
    for (const FieldRow& row : PreparerFieldRows(DuzenleyenGrubu))
        descriptor.fields.Add(row);

    // The order within each array must be the one VergiTablosu expects: operation, base, rate,
    // tax.
    const char* ttu[4] = {TTUIslemTuru, TTUMatrah, TTUOran, TTUVergi};
    const char* ibttu[4] = {IBTTUIslemTuru, IBTTUMatrah, IBTTUOran, IBTTUVergi};
    const char* ktuColumns[4] = {KTUIslemTuru, KTUMatrah, KTUOran, KTUVergi};
    // The partial table begins as an ordinary four-column tax table. The share does not fit that
    // pattern, so it is put in afterwards, next to the tax that depends on it.
    GridRow ktu = VergiTablosu(KTU, msg::KismiTevkifat, rehber::KismiTevkifatIslemTuru, ktuColumns, KTUTopVergi);
    // The operation proposes its share; the catch-all 250 leaves it to the user.
    ktu.columns.Insert({.name = KTUTevOran,
                        .kind = ValueKind::Choice,
                        .caption = msg::TevkifatOrani,
                        .lookup = rehber::Kdv2TevkifatOranlari,
                        .parameters = kTumParametreler,
                        .computed = {.kind = ComputedRule::LookupField,
                                     .inputs = {KTUIslemTuru},
                                     .lookup = rehber::KismiTevkifatIslemTuru,
                                     .field = "Oran",
                                     .proposed = true}},
                       KTUVergi);
    // This replaces the whole rule made by VergiTablosu, its decimals included, so they have to be
    // given again. The inputs are base, rate and share in that order: 1000 at 20 with a share of
    // one half gives 100.
    ktu.columns[KTUVergi].computed = {
        .kind = ComputedRule::PercentOfShare, .inputs = {KTUMatrah, KTUOran, KTUTevOran}, .decimals = kTumBasamaklar};
    // The partial table is copied into the list here, so later changes to the local ktu would not
    // reach the descriptor. The sellers' amounts name no sum target because their totals are split
    // by kind of payment, which the window works out. In this version the withheld VAT of a seller
    // is typed in, not computed.
    descriptor.grids = {
        {.name = Kesinti,
         .columns = {MetinSutunu(KesSoyadi, msg::SoyadiUnvani, 30), MetinSutunu(KesAdi, msg::AdiUnvaninDevami, 30),
                     MetinSutunu(KesTcNo, msg::TCKimlikNumarasi, 11, "\\d{11}"),
                     MetinSutunu(KesVKNo, msg::VergiKimlikNumarasi, 10, "\\d{10}"),
                     AmountColumn(KesVTMatrah, msg::VergiyeTabiMatrah),
                     AmountColumn(KesTevkifKdvTut, msg::TevkifEdilenKdvTutari),
                     KodSutunu(KesOdemeTuru, msg::OdemeTuru, rehber::KesintiOdemeTuru)},
         .parameters = kTumParametreler,
         .caption = msg::KesintiYapilanlaraAitBildirim,
         .page = KesintiSayfasi},
        VergiTablosu(TTU, msg::TamTevkifatUygulanan, rehber::TamTevkifatIslemTuru, ttu, TTUToplamVergi),
        VergiTablosu(IBTTU, msg::IstegeBagliTamTevkifat, rehber::IstegeBagliTevkifatIslemTuru, ibttu, IBTTUTopVergi),
        ktu,
        {.name = TTKI,
         .columns = {KodSutunu(TTKIIslemTuru, msg::IslemTuru, rehber::TamTevkifatIthalatIslemTurleri),
                     {.name = TTKISerDolGBTar,
                      .kind = ValueKind::Date,
                      .caption = msg::SerbestDolasimTarihi,
                      .parameters = kTumParametreler,
                      .datePicker = true},
                     {.name = TTKISerDolGBSay,
                      .kind = ValueKind::Integer,
                      .caption = msg::SerbestDolasimSayisi,
                      .parameters = kTumParametreler},
                     {.name = TTKIOdemeMuht,
                      .caption = msg::OdemeninMuhteviyati,
                      .maxLength = 1,
                      .lookup = rehber::Muhteviyat,
                      .parameters = kTumParametreler}},
         .parameters = kTumParametreler,
         .caption = msg::TamTevkifatIthalat,
         .page = EklerSayfasi},
        {.name = IBTTUK,
         .columns = {MetinSutunu(IBTTUKTcNo, msg::SaticiTCKimlik, 11, "\\d{11}"),
                     MetinSutunu(IBTTUKVkn, msg::SaticiVergiKimlik, 10, "\\d{10}"),
                     MetinSutunu(IBTTUKUnvan, msg::SaticiUnvani, 30),
                     {.name = IBTTUKFatBelgeTar,
                      .kind = ValueKind::Date,
                      .caption = msg::BelgeTarihi,
                      .parameters = kTumParametreler,
                      .datePicker = true},
                     MetinSutunu(IBTTUKFatBelgeSeri, msg::BelgeSerisi, 30),
                     MetinSutunu(IBTTUKFatBelgeSiraNo, msg::BelgeSiraNo, 0),
                     KodSutunu(IBTTUKIslemTur, msg::IslemTuru, rehber::IstegeBagliTevkifatIslemTuru),
                     AmountColumn(IBTTUKIslemTut, msg::IslemTutari, IBTTUKTutarTop),
                     SecimSutunu(IBTTUKKdvOran, msg::KdvOrani, rehber::Kdv2Oranlari),
                     VergiSutunu(IBTTUKVergi,
                                 {.kind = ComputedRule::Percent, .inputs = {IBTTUKIslemTut, IBTTUKKdvOran}},
                                 IBTTUKVergiTop)},
         .parameters = kTumParametreler,
         .caption = msg::IstegeBagliEk,
         .page = EklerSayfasi},
    };
    // These rows refer to the grids and fields above by name, so a column dropped there must lose
    // its element here too.
    descriptor.xml = Kdv2XmlRows();
    // A transaction withheld in full.
    descriptor.required.Add({.target = "cxgrdtblvwTamTevUygulanan",
                             .cells = {{"clTTUIslemTuru", "101"}, {"clTTUMatrah", "1000"}, {"clTTUOran", "20"}}});
    // The seller from whom it was withheld, of the same kind, base and rate.
    descriptor.required.Add({.target = Kesinti,
                             .cells = {{KesSoyadi, "ABC LTD"},
                                       {KesVKNo, "9876543210"},
                                       {KesVTMatrah, "1000"},
                                       {KesTevkifKdvTut, "200"},
                                       {KesOdemeTuru, "102"}}});
    // The two rows above agree with each other: 1000 at 20 gives a tax of 200, the amount entered
    // as withheld from the seller. Change the figures of both together.
    AddPreparerRequiredRows(descriptor.required);
    return descriptor;
}

// Makes version 16 by editing version 15's descriptor in place: first the sellers' grid with its
// required row, then the invoice kind, and last the matching file elements.
VersionDescriptor Kdv2_16()
{
    // Version 15 must already be registered, because the result of Find is used unchecked. What is
    // changed in version 15 carries over to this version unless it is replaced below.
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV2, "15")->Descriptor().Next("16");
    // Each seller's operation, foreign identity, VAT rate and ratio; the withheld VAT is worked out from them.
    RowList<ColumnRow>& kesinti = descriptor.grids[Kesinti].columns;
    // Each new column is placed by the name of a neighbour. The ratio is anchored to the rate
    // column added just before it, so these calls cannot be reordered freely. Choosing an
    // operation proposes its ratio from the Oran field of the same list that offers the
    // operations.
    kesinti.Insert(KodSutunu(KesIslemTuru, msg::IslemTuru, rehber::KDVKesintiIslemTuru), KesSoyadi)
        .Add(MetinSutunu(KesYurDisKim, msg::YurtDisiKimlikNo, 20), KesVKNo)
        .Add(SecimSutunu(KesKdvOran, msg::KdvOrani, rehber::Kdv2Oranlari), KesVTMatrah)
        .Add({.name = KesTevOran,
              .kind = ValueKind::Choice,
              .caption = msg::TevkifatOrani,
              .lookup = rehber::KesintiTevkifatOranlari,
              .parameters = kTumParametreler,
              .computed = {.kind = ComputedRule::LookupField,
                           .inputs = {KesIslemTuru},
                           .lookup = rehber::KDVKesintiIslemTuru,
                           .field = "Oran",
                           .proposed = true}},
             KesKdvOran);
    // The reference is taken only after the new columns are in, so no insertion can move the
    // column from under it. What was typed in version 15 is now worked out from base, rate and
    // ratio: 1000 at 20 gives 200 when the whole VAT is withheld and 100 at a ratio of one half.
    ColumnRow& tevkif = kesinti[KesTevkifKdvTut];
    tevkif.computed = {.kind = ComputedRule::PercentWithheld,
                       .inputs = {KesVTMatrah, KesKdvOran, KesTevOran},
                       .decimals = kTumBasamaklar};
    // With the column closed to editing, a typed amount cannot contradict the rule. For the same
    // reason the required row below gives no withheld amount.
    tevkif.editable = false;
    // The seller's row names the operation and the rate, and the withheld VAT follows from them.
    descriptor.required.Replace({.target = Kesinti,
                                 .cells = {{KesIslemTuru, "101"},
                                           {KesSoyadi, "ABC LTD"},
                                           {KesVKNo, "9876543210"},
                                           {KesVTMatrah, "1000"},
                                           {KesKdvOran, "20"},
                                           {KesOdemeTuru, "102"}}},
                                Kesinti);
    // The gateway's body reads this column for the kind of each document, so the writer of that
    // body needs this version's grid.
    descriptor.grids[IBTTUK].columns.Add({.name = IBTTUKFatTur,
                                          .caption = msg::FaturaTuru,
                                          .maxLength = 1,
                                          .lookup = rehber::Kdv2FaturaTurleri,
                                          .parameters = kTumParametreler},
                                         IBTTUKUnvan);

    // Must equal the path that ListeSatirlari builds for the sellers, with the brackets and the
    // final slash, or the anchors below match nothing.
    const QString item = "ozel/kesintiler/kesinti[]/";
    // The new elements follow the places of their columns: operation first, foreign identity after
    // the tax number, then rate and ratio after the base. The ratio is anchored to the rate
    // element added one step earlier. The rate goes into the file as a whole number such as 20,
    // not as the fraction used in the gateway's body.
    descriptor.xml.Insert({.path = item + "islemTuru", .source = KesIslemTuru}, item + "soyadi")
        .Add({.path = item + "yurtDisiKimlikNo", .source = KesYurDisKim}, item + "vergiNo")
        .Add({.path = item + "oran", .source = KesKdvOran, .format = N}, item + "vergiyeTabiMatrah")
        .Add({.path = item + "tevkifatOrani", .source = KesTevOran}, item + "oran")
        .Add({.path = "ozel/tevkifatUygulananlar/tevkifatUygulanan[]/tevkifatOrani", .source = KTUTevOran},
             "ozel/tevkifatUygulananlar/tevkifatUygulanan[]/oran");
    // The same kind of prefix for the documents of the optional withholding, again bound to the
    // path built for version 15.
    const QString ek = "ozel/ekler/istegeBagliTamTevkifatUygulananlarEk/istegeBagliTamTevkifatUygulananEk[]/";
    descriptor.xml.Add({.path = ek + "faturaTuru", .source = IBTTUKFatTur}, ek + "unvan");
    return descriptor;
}

} // namespace tavelmor
