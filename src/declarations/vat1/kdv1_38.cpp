// Versions 38 and 39 of the return: version 37 with the annex of VAT paid as the responsible party (deduction 109),
// its total and its place at the end of the file. Version 39 is version 38 under its own code.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_versions.h"

namespace tavelmor {
namespace {

using namespace kdv1;

constexpr char k109[] = "cxgrdtblvw109SifOdeKdv";
/// Of a code or a period: the fixed value, a script or a statement; an account's balance makes no code.
constexpr ParamTanimTipleri kKodParametreleri = kSabitScriptSql;

GridRow Sorumlu109Grid()
{
    return {.name = k109,
            .columns =
                {
                    {.name = "cl109_OdemeTuru",
                     .kind = ValueKind::Text,
                     .caption = msg::OdemeTuru,
                     .mask = NumericMask(),
                     .lookup = "odemeTurleri",
                     .parameters = kKodParametreleri,
                     .wholeTexts = true},
                    {.name = "cl109_VergiDonemi",
                     .kind = ValueKind::Text,
                     .caption = msg::SorumluKdvVergilendirmeDonemi,
                     .mask = DonemAraligiMask(),
                     .typing = FormatDonemInput,
                     .parameters = kTumParametreler},
                    {.name = "cl109_BelgeTarihi",
                     .kind = ValueKind::Date,
                     .caption = msg::SorumluKdvOdemeTarihi,
                     .parameters = kKodParametreleri,
                     .datePicker = true},
                    {.name = "cl109_KdvTutari",
                     .kind = ValueKind::Amount,
                     .caption = msg::SorumluKdvTutari,
                     .parameters = kTumParametreler,
                     .sumTarget = "txtKdvTutarTop109"},
                    {.name = "cl109_VergiTuru",
                     .kind = ValueKind::Text,
                     .caption = msg::MahsubenIadeVergiTuru,
                     .mask = NumericMask(),
                     .lookup = "mahsupVergiTurleri",
                     .parameters = kKodParametreleri,
                     .wholeTexts = true},
                    {.name = "cl109_TalepVrgDnm",
                     .kind = ValueKind::Text,
                     .caption = msg::MahsubenIadeVergilendirmeDonemi,
                     .mask = DonemAraligiMask(),
                     .typing = FormatDonemInput,
                     .parameters = kTumParametreler},
                    {.name = "cl109_TalepDosyaNo",
                     .kind = ValueKind::Text,
                     .caption = msg::MahsubenIadeDosyaNo,
                     .maxLength = 20,
                     .parameters = kTumParametreler},
                },
            .parameters = kTumParametreler,
            .caption = msg::SorumluSifatiylaOdenenKdvBildirimi,
            .page = "ts109SifOdeKdv"};
}

const DeclarationVersion kVersion38{TBeyannameTipi::btKDV1, "38", &Kdv1_38, &OpenKdv1};
const DeclarationVersion kVersion39{TBeyannameTipi::btKDV1, "39", &Kdv1_39, &OpenKdv1};

} // namespace

VersionDescriptor Kdv1_38()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "37")->Descriptor().Next("38");
    descriptor.grids.Add(Sorumlu109Grid());
    descriptor.fields.Add({.control = "txtKdvTutarTop109",
                           .kind = ValueKind::Amount,
                           .caption = msg::Toplam,
                           .page = "ts109SifOdeKdv",
                           .section = k109,
                           .computed = true});
    // Every item carries all seven, also the offset's for a payment that no offset made; a row without its date,
    // which the checks before the writing do not ask for, stops the writing.
    const QString item = "ozel/ekler/kdv109sorumluSifatiylaOdenenBildirimler/kdv109sorumluSifatiylaOdenenBildirim[]";
    descriptor.xml.Add({.path = item, .source = k109, .presence = Presence::IfFilled})
        .Add({.path = item + "/odemeTur", .source = "cl109_OdemeTuru", .format = ValueFormat::Code})
        .Add({.path = item + "/vergilendirmeDonemi", .source = "cl109_VergiDonemi", .format = ValueFormat::Period})
        .Add({.path = item + "/odemeMahsupDilekceTarihi",
              .source = "cl109_BelgeTarihi",
              .format = ValueFormat::Date,
              .presence = Presence::Required})
        .Add({.path = item + "/tutar", .source = "cl109_KdvTutari", .format = ValueFormat::Amount})
        .Add({.path = item + "/mahsupVergiTur", .source = "cl109_VergiTuru", .format = ValueFormat::Code})
        .Add({.path = item + "/mahsupVergiDonem", .source = "cl109_TalepVrgDnm", .format = ValueFormat::Period})
        .Add({.path = item + "/iadeTalepDosyaNo", .source = "cl109_TalepDosyaNo"});
    // The year's consideration to date is at least the month's.
    descriptor.required.Add({.target = "txtSonHesTesHizKarBedYil", .value = "1000"});
    return descriptor;
}

VersionDescriptor Kdv1_39()
{
    return DeclarationVersion::Find(TBeyannameTipi::btKDV1, "38")->Descriptor().Next("39");
}

} // namespace tavelmor
