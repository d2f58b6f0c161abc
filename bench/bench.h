#pragma once

#include <QStringList>

namespace tavelmor {

/// What the command line asked for.
struct BenchOptions {
    qint64 lines = 1'000'000;
    quint64 seed = 2025;
};

BenchOptions& Options();

} // namespace tavelmor
