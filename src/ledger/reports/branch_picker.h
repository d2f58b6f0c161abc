#pragma once

#include "ui/controls/controls.h"

#include <QMap>

namespace tavelmor {

/// Lets a head office choose among its unit's active branches, and a holding among all. Elsewhere it is disabled.
class TBranchPicker : public TFrame {
public:
    TBranchPicker();

    /// The chosen branches' names by code; empty when there is no choice. A code that the user could not have chosen,
    /// as from another's draft, raises a warning: dropping it would report on other branches than were asked for.
    QMap<int, QString> Chosen() const;
    /// Whether each chosen branch is reported by itself.
    bool PerBranch() const;

    TKovCheckBox& cbSubeSecimYapilsin = Add<TKovCheckBox>("cbSubeSecimYapilsin", 3009);
    TKovEdit& neSubeKoduList = Add<TKovEdit>("neSubeKoduList", {.Width = 20});
    TRehberBtn& NRSubeKod = Add<TRehberBtn>("NRSubeKod");
    TKovCheckBox& cbSubeDetayRapor = Add<TKovCheckBox>("cbSubeDetayRapor", 3010);

private:
    void ChooseBranches();
    void UpdateControlStates();
};

} // namespace tavelmor
