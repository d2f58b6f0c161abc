#pragma once

#include "platform/widgets/control.h"

#include <QProgressBar>

namespace tavelmor {

/// How far a run has come. Its text is the position.
class TProgressBar : public QProgressBar, public Control {
public:
    TProgressBar();

    /// Begins at 0 of `steps`; with 0 steps the bar only shows that something is going on.
    void Start(int steps);
    int Position() const;
    void SetPosition(int position);
    void StepIt();
    QString Text() const override;
};

} // namespace tavelmor
