/*
 * Connects the platform's file dialogs to the session through a static registration: their modal
 * state reaches the host once a session exists, and the desktop style decides whether programs are
 * refused.
 */
#include "core/lib/desktop.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/widgets/file_dialogs.h"

namespace tavelmor {
namespace {

class SessionFileDialogHost : public FileDialogHost {
public:
    void ModalState(bool entering) override
    {
        if (HasSession())
            Session().Host().HostModalState(entering);
    }

    bool RefusesPrograms() override { return IsDesktopWebStyle(); }
};

const Provide<FileDialogHost, SessionFileDialogHost> provide;

} // namespace
} // namespace tavelmor
