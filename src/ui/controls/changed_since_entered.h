#pragma once

#include "ui/controls/custom_edit.h"

namespace tavelmor {

/// Whether the text of an edit was changed since the cursor came into it: what a field proposes for another on
/// leaving must not overwrite what was typed there while the field was merely passed through.
class ChangedSinceEntered {
public:
    explicit ChangedSinceEntered(TCustomEdit& edit) : edit_(edit)
    {
        edit.OnEnter += [this] { entered_ = edit_.Text(); };
    }
    bool operator()() const { return edit_.Text() != entered_; }

private:
    TCustomEdit& edit_;
    QString entered_;
};

} // namespace tavelmor
