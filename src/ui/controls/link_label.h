#pragma once

#include "platform/widgets/label.h"

namespace tavelmor {

/// A label that can be clicked, and that can lead to another program.
class TKovLabel : public TLabel {
public:
    explicit TKovLabel(const Caption& caption = {});

    bool KovFormLinkEnabled() const;
    /// A link has the accent colour, and is underlined under the pointer.
    void SetKovFormLinkEnabled(bool enabled);
    /// Fires `OnClick`; a link that has an `OnKovlinkExecute` handler then fires that, and opens `KovFormLink`.
    void Click() override;

    Event<> OnClick;
    /// The moment to fill in the link's values.
    Event<> OnKovlinkExecute;
    /// Opens the linked program.
    std::function<void()> KovFormLink;

protected:
    bool event(QEvent* event) override;

private:
    bool link_ = false;
};

} // namespace tavelmor
