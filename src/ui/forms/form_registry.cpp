#include "ui/forms/form_registry.h"

#include "core/lib/rights.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "ui/forms/data_module.h"

#include <utility>
#include <vector>

namespace tavelmor {

namespace msg {
constexpr Message ProgramMenusu{14797};
} // namespace msg

namespace {

std::vector<const ProgramRegistration*>& Registrations()
{
    static std::vector<const ProgramRegistration*> registrations;
    return registrations;
}

TBasGFrmDM& MainDataModule()
{
    if (TBasGFrmDM* module = TBasGFrmDM::Current())
        return *module;
    RaiseUnavailable(msg::ProgramMenusu);
}

bool& OverModal()
{
    static bool over = false;
    return over;
}

} // namespace

OverModalWindow::OverModalWindow() : before_(std::exchange(OverModal(), true)) {}

OverModalWindow::~OverModalWindow()
{
    OverModal() = before_;
}

TBasisKovForm* OpenProgram(int program, int module)
{
    TBasGFrmDM& menu = MainDataModule();
    // The rights leave a program that the user may not run out of the menu, where it would only be reported missing;
    // reached from another window's button or a link, it is refused in the words of the right.
    if ((GetKullaniciProgramHakki(module, program) & rightAll) == 0 &&
        !HakVeTarihKilidiKontrol(module, program, Access::Query))
        return nullptr;
    return menu.MenuProgramCalistir(module, program);
}

ProgramContext ContextOfProgram(int program)
{
    return MainDataModule().ContextOfProgram(program);
}

ProgramRegistration::ProgramRegistration(const char* name, Factory factory) : name_(name), factory_(factory)
{
    Registrations().push_back(this);
}

ProgramRegistration::ProgramRegistration(const char* name, Routine routine) : name_(name), routine_(routine)
{
    Registrations().push_back(this);
}

ProgramRegistration::~ProgramRegistration()
{
    std::erase(Registrations(), this);
}

const ProgramRegistration* ProgramRegistration::Find(const QString& name)
{
    const auto& all = Registrations();
    const auto found = std::find_if(all.rbegin(), all.rend(),
                                    [&](const auto* each) { return SameText(QLatin1String(each->name_), name); });
    return found == all.rend() ? nullptr : *found;
}

TBasisKovForm* ProgramRegistration::Run(const ProgramContext& context, bool modal) const
{
    // Only the program asked for: what it opens in turn goes its own way.
    if (std::exchange(OverModal(), false) && !modal) {
        const TBasisKovForm* active = TBasisKovForm::Active();
        modal = active && active->IsModal();
    }
    if (routine_) {
        const QPointer<TBasisKovForm> before = TBasisKovForm::Active();
        routine_(context);
        TBasisKovForm* after = TBasisKovForm::Active();
        return after != before && after && after->KovPrgNo() == context.program ? after : nullptr;
    }
    std::unique_ptr<TBasisKovForm> window(factory_(context));
    if (modal) {
        window->ShowModal();
        return nullptr;
    }
    window->SetFreeOnClose(true);
    window->Show();
    TBasisKovForm* opened = window.release();
    return opened->Showing() ? opened : nullptr;
}

} // namespace tavelmor
