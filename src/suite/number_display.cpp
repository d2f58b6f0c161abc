// Tells controls and grids the decimals of the program that their window belongs to.

#include "core/lib/number_settings.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "ui/forms/base_form.h"

namespace tavelmor {
namespace {

struct ProgramNumberDisplay : NumberDisplaySettings {
    NumberDisplay For(const QWidget* control) override
    {
        // Without a session there is no user to look up, so the default settings are returned
        // before Session() is called.
        if (!HasSession())
            return {};
        const TBasisClass& session = Session();
        // The climb starts at the control itself, so the nearest enclosing form decides. A null
        // control, or one under no such form, gets the session's own module and program.
        for (const QWidget* level = control; level; level = level->parentWidget()) {
            if (const auto* window = dynamic_cast<const TBasisKovForm*>(level))
                return GetNumberDisplay(session.GetKullaniciNo(), window->KovMdlNo(), window->KovPrgNo());
        }
        return GetNumberDisplay(session.GetKullaniciNo(), session.GetModulNo(), session.GetProgramNo());
    }
};

const Provide<NumberDisplaySettings, ProgramNumberDisplay> provide;

} // namespace
} // namespace tavelmor
