#pragma once

#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/session.h"

#include <QList>

namespace tavelmor {

/// A session of a desktop served over the web, current while this lives, whose host keeps every action it is handed.
struct WebDesktop : IHost {
    WebDesktop()
    {
        session.SetHost(this);
        session.GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    }
    void WebAction(const TWebActionData& action) override { actions << action; }

    QList<TWebActionData> actions;
    TG_VClass session;
    const SessionScope scope{session};
};

} // namespace tavelmor
