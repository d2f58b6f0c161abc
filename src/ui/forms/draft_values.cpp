/*
 * Decides which controls a draft omits, by their name or by their place inside a named container.
 */
#include "ui/forms/draft_values.h"

#include "platform/widgets/component.h"

#include <QWidget>

#include <algorithm>

namespace tavelmor {

DraftExclusions::DraftExclusions(const ComponentOwner& window, const QStringList& excluded)
    : window_(window), names_(excluded)
{
    for (const QString& name : excluded) {
        // Looked up once, so the window and these containers have to outlive this object. A name
        // that is no widget still counts through `names_`.
        if (const auto* container = dynamic_cast<const QWidget*>(window.FindComponent(name)))
            containers_ << container;
    }
}

bool DraftExclusions::LeavesOut(const Component& component) const
{
    if (names_.contains(component.Name(), Qt::CaseInsensitive))
        return true;
    const auto* widget = dynamic_cast<const QWidget*>(&component);
    return widget && std::any_of(containers_.begin(), containers_.end(),
                                 [widget](const QWidget* container) { return container->isAncestorOf(widget); });
}

QJsonObject DraftExclusions::Without(QJsonObject values) const
{
    for (const QString& key : values.keys()) {
        // A key for which the window has no component stays, even if its name is among the
        // excluded ones.
        if (const Component* component = window_.FindComponent(key); component && LeavesOut(*component))
            values.remove(key);
    }
    return values;
}

} // namespace tavelmor
