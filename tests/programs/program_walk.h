#pragma once

// What the walks through every program of the program table share: the table itself, how what a program told is
// sorted into clear messages and faults, the answers to its questions, and how its windows are closed.

#include "support/drive/scenario.h"
#include "support/message_log.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace tavelmor {

/// The program table, one window for each program that opens one, in the order of the table.
QList<std::pair<int, QString>> Programs();

/// What a program told: clear messages, faults, and whether it said that it is unavailable or hidden from the menu.
struct Heard {
    QStringList told;
    QStringList faults;
    bool unavailable = false;
    bool hidden = false;
};

/// Sorts what was told since the last look into `heard`, and forgets it and the questions asked. An error that no
/// message of the catalogue gave is a fault when `numbered`.
void Sort(Scenario& scenario, Heard& heard, bool numbered = true);

/// Gives the next fifty questions that answer.
void ArmAnswers(Scenario& scenario, Answer answer);
/// Closes the topmost window: a modal one first, else the form that is active. False when none is open.
bool CloseOne();
/// Closes every window that is open, answering no, and names in `heard` one that will not close.
void CloseAll(Scenario& scenario, Heard& heard, bool numbered = true);

/// The tax office of the walks' declarations and pages.
inline constexpr char kTaxOffice[] = "034251";
/// Stores that tax office, unless it is there.
void StoreTaxOffice(Scenario& scenario);

/// A declaration that a walk stored: its number, and what its outcome is called (its family and version).
struct StoredDeclaration {
    QString number;
    QString name;
};

/// Stores one declaration of March (of the first quarter, where the family's first period kind is one) of each
/// family and version that the register offers, as its lists offer them, and closes the register.
QList<StoredDeclaration> StoreOfferedDeclarations(Scenario& scenario, Heard& heard);
/// Opens a stored declaration through the register's "Beyanname Görüntüle", as a user opens it; false when the
/// register does not open it. `before` runs just before the press, with the register ready.
bool OpenStoredDeclaration(Scenario& scenario, const QString& number, const std::function<void()>& before = {});

/// Presses the "P" of the field of the active declaration's window, or of its first field that offers one when none
/// is named, which opens the field's parameter definition; false when the field offers none. `before` runs just
/// before the press: where the definition is modal, the steps that it queues run in its loop.
bool DefineFieldParameter(const QString& field, const std::function<void()>& before);
/// The window of the parameter definition that is open, if any.
QWidget* ParameterDefinition();

/// The names of the switches that turn settings on, the first being none.
extern const QStringList switchNames;
/// The steps that turn a switch on, and log in again so that the session reads it.
QStringList Switches(const QString& name);

} // namespace tavelmor
