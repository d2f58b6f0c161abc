#pragma once

#include "platform/widgets/guarded.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_module.h"
#include "ui/forms/kov_form.h"

#include <gmock/gmock.h>

namespace tavelmor {

/// Stands for the voucher window: its key is year, month and number.
class TDocumentForm : public TFormChild {
public:
    explicit TDocumentForm(const ProgramContext& context = {.module = 12, .program = 4, .caption = "Fiş"})
        : TFormChild(context)
    {
        Form{Field{"Fiş &No", FisNo}, Field{"Açıklama", Aciklama}}.AttachTo(*this);
        FisNo.SetText("7");
    }

    TLogLinkDataArray GetLogKeyData() override { return {"2025", "3", FisNo.Text()}; }

    TKovEdit& FisNo = Add<TKovEdit>("FisNo");
    TKovEdit& Aciklama = Add<TKovEdit>("Aciklama");
};

class WindowServices : public CompanyTest {
protected:
    /// Works the next modal window, and closes it if it is still open then.
    static void InDialog(std::function<void(TBasisKovForm&)> work)
    {
        const auto act = [work = std::move(work)] {
            TBasisKovForm* dialog = TBasisKovForm::Active();
            ASSERT_TRUE(dialog && dialog->IsModal());
            Guarded([&] { work(*dialog); });
            if (dialog->isVisible())
                dialog->Close();
        };
        // The second turn comes after the window is ready.
        RunLater(qApp, [act] { RunLater(qApp, act); });
    }

    static void Click(const ComponentOwner& window, const QString& name)
    {
        ClickComponent(*window.FindComponent(name));
    }
};

} // namespace tavelmor
