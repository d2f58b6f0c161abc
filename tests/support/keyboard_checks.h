#pragma once

// What a user who works by the keyboard alone meets on a page of a window, as the walks through every window and the
// scenarios' step "keyboard" look at it: where Tab goes, which controls it reaches, where Alt and a letter lead, and
// where the focus stands.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tavelmor {

/// Where Tab leaves the reading order of the page: from one field back up to one left of it, or back to the left
/// within a row. Tab order follows the layouts, so this finds a layout whose order is not the one the eye takes.
QStringList TabJumps(QWidget& window);

/// Controls of the page that take what the user types or ticks but that Tab never reaches, and stops of Tab that
/// take nothing: a label, a field that is read-only.
QStringList OffTabControls(QWidget& window);

/// Letters that Alt reaches two things by on the page, so that the second is out of reach, and marked captions that
/// Alt and their letter reach nothing by.
QStringList AcceleratorFaults(QWidget& window);

/// What pressing Tab round a page came to.
struct TabRound {
    /// Whether the focus came back to where it started.
    bool complete = false;
    /// A control that Tab does not leave, or a stop that it never reaches.
    QStringList faults;
    /// Where a control's own rules sent the focus elsewhere than to the next stop.
    QStringList turns;
};

/// Presses Tab from the control that has the focus until the focus comes round to it again. A grid may keep the
/// focus for a Tab per cell. The round ends early, with no fault, where `told` says that a field told the user
/// something, such as why it would not be left, or where another window opened.
TabRound RoundOfTab(QWidget& window, const std::function<bool()>& told);

/// The control that has the focus once the window has opened, by name; empty when none has.
QString FocusOnOpening(QWidget& window);

/// The focus lost on opening: no control holds it though one could, or it stands on one that does not show, or the
/// keyboard is elsewhere than at the control that the window holds active, or it lands on a button while the page
/// has a field to fill in.
QStringList LostFocus(QWidget& window);

} // namespace tavelmor
