#pragma once

#include "platform/widgets/containers.h"
#include "ui/forms/navigator.h"

namespace tavelmor {

class TAction;
class TBasisKovForm;

/// The navigator bar at the top of an entry window. The main data module enables its buttons and carries them out.
class TKovrelFormNavigator : public TFrame {
public:
    explicit TKovrelFormNavigator(TBasisKovForm& window);

    void SetButtonEnable(NavButton button, bool enabled);
    void SetButtonVisible(NavButton button, bool visible);

private:
    std::array<TAction*, NavButtonCount> buttons_{};
};

} // namespace tavelmor
