#pragma once

#include "ui/links/form_link.h"

#include <QStringList>

#include <optional>

namespace tavelmor {

/// A document link as "module/program" and the values it hands the program's controls, in their order; "none" where
/// there is no link.
inline QString Described(const std::optional<TKovFormLink>& link)
{
    if (!link)
        return "none";
    QStringList parts{QString("%1/%2").arg(link->ModulNo).arg(link->ProgramNo)};
    for (const TKovFormLinkControl& control : link->Controls)
        parts += control.CtrlValue;
    return parts.join(u' ');
}

} // namespace tavelmor
