#pragma once

#include <QStringList>

namespace tavelmor {

/// What the command line asked for.
struct BenchOptions {
    qint64 lines = 1'000'000;
    quint64 seed = 2025;
};

BenchOptions& Options();

class Scenario;

/// Until the run that the step began has ended, and a report's result is shown.
void WaitForResult(Scenario& scenario);

/// Counts targets missed by a row that judges them itself, for the run's summary.
void CountMissed(int targets);

} // namespace tavelmor
