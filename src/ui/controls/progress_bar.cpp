/*
 * Counts the steps of a run on a Qt progress bar, with 100 steps until `Start` sets another
 * number.
 */
#include "ui/controls/progress_bar.h"

namespace tavelmor {

TProgressBar::TProgressBar() : Control(this)
{
    Start(100);
}

void TProgressBar::Start(int steps)
{
    setRange(0, steps);
    setValue(0);
}

int TProgressBar::Position() const
{
    return value();
}

void TProgressBar::SetPosition(int position)
{
    // Qt ignores a value outside the range, so without the clamp a jump past the end would leave
    // the bar where it was.
    setValue(std::clamp(position, 0, maximum()));
}

void TProgressBar::StepIt()
{
    SetPosition(value() + 1);
}

QString TProgressBar::Text() const
{
    return QString::number(value());
}

} // namespace tavelmor
