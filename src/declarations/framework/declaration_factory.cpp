#include "declarations/framework/declaration_factory.h"

#include "core/session/session.h"
#include "declarations/framework/declaration_rights.h"
#include "ui/forms/base_form.h"

#include <algorithm>
#include <vector>

namespace tavelmor {
namespace {

/// The declarations belong to the accounting module.
constexpr int kDeclarationModule = 12;

std::vector<const DeclarationVersion*>& Versions()
{
    static std::vector<const DeclarationVersion*> versions;
    return versions;
}

} // namespace

DeclarationVersion::DeclarationVersion(TBeyannameTipi tipi, const char* surum, DescriptorBuilder descriptor,
                                       DeclarationWindowMaker window)
    : tipi_(tipi), surum_(surum), builder_(descriptor), window_(window)
{
    Versions().push_back(this);
}

DeclarationVersion::~DeclarationVersion()
{
    std::erase(Versions(), this);
}

QString DeclarationVersion::Surum() const
{
    return QString::fromUtf8(surum_);
}

const VersionDescriptor& DeclarationVersion::Descriptor() const
{
    std::call_once(once_, [this] {
        VersionDescriptor built = builder_();
        // The registration names the version; the table cannot claim another one.
        built.tipi = tipi_;
        built.surum = Surum();
        descriptor_ = std::make_unique<const VersionDescriptor>(std::move(built));
    });
    return *descriptor_;
}

const DeclarationVersion* DeclarationVersion::Find(TBeyannameTipi tipi, const QString& surum)
{
    // The newest registration wins, as with windows, so that a test may stand in for a family's version.
    const auto& versions = Versions();
    const auto found = std::find_if(versions.rbegin(), versions.rend(), [&](const DeclarationVersion* version) {
        return version->tipi_ == tipi && version->Surum() == surum;
    });
    return found == versions.rend() ? nullptr : *found;
}

QList<const DeclarationVersion*> DeclarationVersion::Of(TBeyannameTipi tipi)
{
    const QStringList& order = BeyannameTipiBilgisi(tipi).surumler;
    QList<const DeclarationVersion*> found;
    for (const QString& surum : order) {
        if (const DeclarationVersion* version = Find(tipi, surum))
            found << version;
    }
    return found;
}

TBasisKovForm* TBeyannameFactory::GetBeyannameForm(const ProgramContext& context, TBeyannameBaseData data)
{
    Session().SetModulNo(kDeclarationModule);
    const DeclarationVersion* version = DeclarationVersion::Find(data.BeyannameTipi, data.Surum);
    if (!version || !version->WindowMaker())
        return nullptr;
    // The register's right lists every family; a declaration opens only under its own family's.
    if (!BeyannameYetkisi(data.BeyannameTipi, Access::Query))
        return nullptr;
    return version->WindowMaker()(context, std::move(data));
}

} // namespace tavelmor
