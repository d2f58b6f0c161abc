#pragma once

#include "platform/widgets/control.h"

#include "platform/widgets/theme.h"

#include <QLabel>

#include <memory>

namespace tavelmor {

/// A caption or a read-only text. It never reads its text as markup.
class TLabel : public QLabel, public Control {
public:
    /// Labels that all take the width of the widest, so that the controls after them line up.
    using AlignedLabels = std::shared_ptr<std::vector<TLabel*>>;

    explicit TLabel(const Caption& caption = {});
    ~TLabel() override;

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    QString Text() const override;
    void SetVisible(bool visible) override;
    void SetBold(bool bold);
    void SetTone(Tone tone);
    /// Breaks a long text into lines, across the width of its column.
    void SetWordWrap(bool wrap);
    void AlignWith(const AlignedLabels& labels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void Realign();

    AlignedLabels aligned_;
    /// Its own width as last asked, without its peers': one that changes, as when its text is broken into lines
    /// after the window was laid out, has the labels aligned with it measured again.
    mutable int ownWidth_ = -1;
};

} // namespace tavelmor
