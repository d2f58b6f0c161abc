#include "declarations/withholding/muhsgk_versions.h"

#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_descriptor.h"
#include "declarations/withholding/muhsgk_form.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

/// The columns of each list that has editions.
constexpr std::pair<const char*, const char*> kOdemeTuruSutunlari[] = {
    {"cxgrdtblvwVergiyeTabiIslemler", "clVTIOdemeTurKodu"}, {"cxgrdtblvwOdemeler", "clOdemeTurKodu"}};
constexpr std::pair<const char*, const char*> kSerbestBolgeSutunlari[] = {{"cxgrdtblvwGVTT", "clGVTTSBSeesol"},
                                                                          {"cxgrdtblvwGVTT3", "clGVTTGVSeesol"}};
constexpr std::pair<const char*, const char*> kTeknolojiBolgesiSutunlari[] = {{"cxgrdtblvwG4KB2", "clG4KBgv46isrilg"}};

const DeclarationVersion kVersion15{TBeyannameTipi::btMuhSgk, "15", &MuhSgk_15, &OpenMuhSgk};

} // namespace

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

void BindEditions(VersionDescriptor& descriptor)
{
    const MuhSgkSurumu* row = nullptr;
    for (const MuhSgkSurumu& surum : MuhSgkSurumleri()) {
        if (descriptor.surum == surum.surum)
            row = &surum;
    }
    if (!row)
        RaiseDescriptorKey(descriptor.surum);
    const auto bind = [&](const auto& columns, const char* list) {
        for (const auto& [grid, column] : columns)
            descriptor.grids[grid].columns[column].lookup = list;
    };
    bind(kOdemeTuruSutunlari, row->odemeTurleri);
    bind(kSerbestBolgeSutunlari, row->serbestBolgeler);
    bind(kTeknolojiBolgesiSutunlari, row->teknolojiBolgeleri);
}

VersionDescriptor MuhSgk_15()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btMuhSgk;
    descriptor.surum = "15";
    descriptor.grids = MuhSgkGrids();
    descriptor.fields = MuhSgkFields();
    descriptor.xml = MuhSgk_15XmlRows();
    BindEditions(descriptor);
    return descriptor;
}

TBasisKovForm* OpenMuhSgk(const ProgramContext& context, TBeyannameBaseData data)
{
    const DeclarationVersion* version = DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, data.Surum);
    // The factory opens only a version that is registered.
    if (!version)
        RaiseDescriptorKey(data.Surum);
    return &OpenWindow<TFrmBeyannameMuhSgk>(context, std::move(data), version->Descriptor());
}

} // namespace tavelmor
