#pragma once

#include <QMap>
#include <QStringList>

namespace tavelmor {

class TBasisKovForm;

/// Runs the dashboard visuals and report drafts that are attached to the window, restricted by its controls. A user
/// who may design them is offered that.
void ShowDV(TBasisKovForm& window);

/// For each visual, its lines "field|operator|source|value", with "|text of the control" for source 0.
using VisualRestrictions = QMap<int, QStringList>;

struct Dashboards {
    static constexpr const char* kServiceName = "Veri görselleri";
    virtual ~Dashboards() = default;
    /// `controls` has a line "name|text" for each edit of the window.
    virtual void DesignVisuals(TBasisKovForm& window, const QStringList& controls) = 0;
    virtual void ShowVisuals(TBasisKovForm& window, const VisualRestrictions& visuals) = 0;
};

} // namespace tavelmor
