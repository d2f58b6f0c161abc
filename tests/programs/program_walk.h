#pragma once

// What the walks through every program of the program table share: the table itself, how what a program told is
// sorted into clear messages and faults, the answers to its questions, and how its windows are closed.

#include "support/drive/scenario.h"
#include "support/message_log.h"

#include <QList>
#include <QString>
#include <QStringList>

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

/// Whether a visible window is still at work.
bool AnyBusy();
/// Gives the next fifty questions that answer.
void ArmAnswers(Scenario& scenario, Answer answer);
/// Closes the topmost window: a modal one first, else the form that is active. False when none is open.
bool CloseOne();
/// Closes every window that is open, answering no, and names in `heard` one that will not close.
void CloseAll(Scenario& scenario, Heard& heard, bool numbered = true);

/// The names of the switches that turn settings on, the first being none.
extern const QStringList switchNames;
/// The steps that turn a switch on, and log in again so that the session reads it.
QStringList Switches(const QString& name);

} // namespace tavelmor
