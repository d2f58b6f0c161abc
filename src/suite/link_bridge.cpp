// Follows form links: opens the program, and lets its window take the values as if they were typed.

#include "core/session/modules.h"
#include "platform/services.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/form_registry.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace msg {
constexpr Message ModulunProgrami{14798};
} // namespace msg
namespace {

void OpenAndFill(int module, int program, const QString& json)
{
    if (module != nmTavelmor)
        RaiseUnavailable(msg::ModulunProgrami.Format(module, program));

    // A modal program has ended when OpenProgram returns, so it is filled as soon as it is ready.
    bool filled = false;
    const FormListener modal(FormStage::Ready, [&](TBasisKovForm& window) {
        if (window.IsModal() && window.KovPrgNo() == program && !std::exchange(filled, true))
            Guarded([&] { window.ApplyLink(json); });
    });
    // Followed from a modal dialog, the program comes up over it, to be used and closed before the dialog goes on.
    const OverModalWindow over;
    if (TBasisKovForm* window = OpenProgram(program, module))
        window->ApplyLink(json);
}

struct LinkBridge : FormLinkBridge {
    void DoExecuteKovrelForm(int module, int program, const QString& json) override
    {
        Guarded([&] { OpenAndFill(module, program, json); });
    }
};

const Provide<FormLinkBridge, LinkBridge> provide;

} // namespace
} // namespace tavelmor
