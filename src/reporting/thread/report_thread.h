#pragma once

#include <functional>

namespace tavelmor {

class ReportWriter;
class TRaporForm;

/// A report's own work. It runs on a worker with a connection of its own, so it takes copies of all it needs and
/// touches no window. When the user stops the run, its statement or its next row raises.
using ReportWork = std::function<void(ReportWriter&)>;

/// Runs the work for a result window, which shows the result or the error. `then` follows on the main thread when the
/// work has ended well. Closing the window stops the run.
void RunReport(TRaporForm& result, ReportWork work, std::function<void()> then = {});

} // namespace tavelmor
