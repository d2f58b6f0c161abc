#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>

class QWidget;

namespace tavelmor {

class Component;
class ComponentOwner;

/// What a window's draft leaves out: the controls named, and whatever lies within them, as the fields of a group
/// that the window fills from elsewhere.
class DraftExclusions {
public:
    DraftExclusions(const ComponentOwner& window, const QStringList& excluded);

    bool LeavesOut(const Component& component) const;
    /// The values of a draft without those that it leaves out, which a draft of an earlier build may still hold.
    QJsonObject Without(QJsonObject values) const;

private:
    const ComponentOwner& window_;
    QStringList names_;
    QList<const QWidget*> containers_;
};

} // namespace tavelmor
