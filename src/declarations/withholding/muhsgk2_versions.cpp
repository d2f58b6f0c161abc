#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "declarations/withholding/muhsgk_xml_writer.h"

#include <utility>

namespace tavelmor {
namespace {

/// The grids of the first variant that the second has not: the payments and the workplaces' annex.
constexpr const char* kIlkVaryantinTablolari[] = {"cxgrdtblvwOdemeler", "cxgrdtblvwIB"};
/// The employees' names and citizen numbers, which the second variant captions as its family's window does in every
/// version, where the first renames them with its version 20.
constexpr std::pair<const char*, const char*> kAileBasliklari[] = {{"cxgrdtblvwG4KB", "clG4KBgv46CasadSad"},
                                                                   {"cxgrdtblvwG4KB", "clG4KBgv46Casack"},
                                                                   {"cxgrdtblvwGVSE", "clGVSEGVtojCisAdya"},
                                                                   {"cxgrdtblvwGVSE", "clGVSEGVtojCisTC"}};

VersionDescriptor MuhSgk2_9()
{
    return MuhSgkFollowing(MuhSgk2_8(), "9");
}

VersionDescriptor MuhSgk2_10()
{
    return MuhSgkFollowing(MuhSgk2_9(), "10");
}

const DeclarationVersion kVersion7{TBeyannameTipi::btMuhSgk2, "7", &MuhSgk2_7, &OpenMuhSgk};
const DeclarationVersion kVersion8{TBeyannameTipi::btMuhSgk2, "8", &MuhSgk2_8, &OpenMuhSgk};
const DeclarationVersion kVersion9{TBeyannameTipi::btMuhSgk2, "9", &MuhSgk2_9, &OpenMuhSgk};
const DeclarationVersion kVersion10{TBeyannameTipi::btMuhSgk2, "10", &MuhSgk2_10, &OpenMuhSgk};
const DeclarationVersion kVersion11{TBeyannameTipi::btMuhSgk2, "11", &MuhSgk2_11, &OpenMuhSgk};
const DeclarationVersion kVersion12{TBeyannameTipi::btMuhSgk2, "12", &MuhSgk2_12, &OpenMuhSgk};

} // namespace

VersionDescriptor MuhSgk2_7()
{
    VersionDescriptor descriptor = MuhSgk_15();
    descriptor.tipi = TBeyannameTipi::btMuhSgk2;
    descriptor.surum = "7";
    for (const char* grid : kIlkVaryantinTablolari) {
        descriptor.grids.Drop(grid);
        if (descriptor.required.Find(grid))
            descriptor.required.Drop(grid);
        QStringList fields;
        for (const FieldRow& field : descriptor.fields) {
            if (field.section == grid)
                fields << field.control;
        }
        for (const QString& field : fields)
            descriptor.fields.Drop(field);
    }
    descriptor.xml = MuhSgk2_7XmlRows(std::move(descriptor.xml));
    // The month's workers are counted, in the row of those paid the minimum wage, with their totals.
    descriptor.required.Add({.target = "cxgrdtblvwVergiBildirimi",
                             .cells = {{"clVBToplamCalisanSay", "1"},
                                       {"clVBGvMatrahTop", "1000"},
                                       {"clVBAUIGvTutar", "100"},
                                       {"clVBGelirVKesToplam", "200"},
                                       {"clVBAUIDVTutariTop", "5"},
                                       {"clVBDVKesintisiTop", "1"}},
                             .fixedRow = 0});
    BindEditions(descriptor);
    return descriptor;
}

VersionDescriptor MuhSgk2_8()
{
    return MuhSgkFollowing(MuhSgk2_7(), "8", [](VersionDescriptor& descriptor) {
        descriptor.grids.Add(MuhSgkGvk17Tablosu());
        descriptor.xml = MuhSgk2_8XmlRows(std::move(descriptor.xml));
    });
}

VersionDescriptor MuhSgk2_11()
{
    VersionDescriptor descriptor = MuhSgk2_10().Next("11");
    descriptor.xml = MuhSgkBeyanimVarYokSonda(std::move(descriptor.xml));
    QList<Message> captions;
    for (const auto& [grid, column] : kAileBasliklari)
        captions << descriptor.grids[grid].columns[column].caption;
    MuhSgkArgeCalisanlariniYenile(descriptor);
    for (qsizetype index = 0; const auto& [grid, column] : kAileBasliklari)
        descriptor.grids[grid].columns[column].caption = captions[index++];
    // The R&D employees' rows are written anew; their write-off rate, a whole number, stands as "0" where it is empty,
    // as in version 7.
    descriptor
        .xml["ozel/ekler/argeGelirVergisiStopajiTesvik/argeTerkinEdilecekTutarlar/argeTerkinEdilecekTutar[]/"
             "terkinOrani"]
        .format = ValueFormat::Number;
    BindEditions(descriptor);
    return descriptor;
}

VersionDescriptor MuhSgk2_12()
{
    return MuhSgkFollowing(MuhSgk2_11(), "12", MuhSgkGemiCalisanlariniEkle);
}

} // namespace tavelmor
