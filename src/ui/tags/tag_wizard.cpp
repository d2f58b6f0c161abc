// The window in which the user adds and removes tags. Every change is stored at once.

#include "ui/tags/tags.h"

#include "core/lib/rights.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/kov_form.h"
#include "ui/tags/tag_editor.h"

#include <algorithm>
#include <functional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message EtiketSihirbazi{-6133};
constexpr Message EtiketEkle{-6134};
constexpr Message EtiketHakkiYok{-7587};
constexpr Message EtiketIcinBelgeSeciniz{-6135};
} // namespace msg

class TfrmTagWizard : public TKovForm {
public:
    /// `stored` tells, for a document's tags, whether the document is still there to take one.
    TfrmTagWizard(const ProgramContext& context, TKovrelTagDetailItem place, std::function<bool()> stored)
        : TKovForm(context), place_(std::move(place)), stored_(std::move(stored))
    {
        SetCaption(msg::EtiketSihirbazi);
        SetDesignedSize(56, 10);
        Form{Scroll{Grow{Editor}}}.AttachTo(*this);
        Editor.SetLook({.MultiLine = true});
        Editor.SetPlaceholder(msg::EtiketEkle.Text() + "...");
        Editor.SpaceAccepts = false;
        Editor.SetTabStop(true);
        for (const TKovrelTag& tag : Stored())
            shown_ += tag.TagValue;
        Editor.SetTags(shown_);
        Editor.OnChange += [this] { Store(); };
    }

protected:
    void DoFormReady() override
    {
        TKovForm::DoFormReady();
        Editor.ShowEditor();
    }

    bool HasFormNavigator() const override { return false; }

private:
    std::vector<TKovrelTag> Stored(const QString& text = {}) const
    {
        return TKovrelTag::GetTags(
            {place_.ModulNo, place_.ProgramNo, place_.TagType, text, place_.TaggedData, place_.ParamVal});
    }

    /// Only what changed here is written, so tags that another user added meanwhile stay.
    void Store()
    {
        const QStringList wanted = Editor.Tags();
        for (const QString& text : QStringList(shown_)) {
            if (wanted.contains(text))
                continue;
            for (const TKovrelTag& tag : Stored(text)) {
                for (const TKovrelTagDetailItem& use : tag.Items) {
                    if (use.SamePlace(place_))
                        TKovrelTag::DeleteTagTra(use.Inckeyno);
                }
            }
            shown_.removeAll(text);
        }
        for (const QString& text : wanted) {
            if (shown_.contains(text))
                continue;
            // A document that another station deleted meanwhile takes no tag, which would be the next one's saved
            // under its key; its tags may still go.
            if (stored_ && !stored_()) {
                Tell(msg::EtiketIcinBelgeSeciniz);
                Close();
                return;
            }
            TKovrelTag{text, {place_}}.SaveOrUpdate();
            shown_ += text;
        }
    }

    TKovrelTagDetailItem place_;
    std::function<bool()> stored_;
    QStringList shown_;
    TTagEditor& Editor = Add<TTagEditor>("TagEditControl");
};

const FormCommandHandler recordTags(FormCommand::RecordTags,
                                    [](TBasisKovForm& window) { ShowTagEditor(window, nttData); });
const FormCommandHandler windowTags(FormCommand::WindowTags,
                                    [](TBasisKovForm& window) { ShowTagEditor(window, nttMenu); });

} // namespace

void ShowTagEditor(TBasisKovForm& window, TKovrelTagType type)
{
    TKovrelTagDetailItem place{window.KovMdlNo(), window.KovPrgNo(), type};
    if (!HakVeTarihKilidiKontrol(place.ModulNo, place.ProgramNo, Access::Change, {}, false))
        RaiseWarning(msg::EtiketHakkiYok);
    std::function<bool()> stored;
    if (type == nttData) {
        place.PrepareData(window.GetLogKeyData(), window.LoadHashTagViews());
        stored = [&window] { return window.ValidateLogKeyData(); };
    } else {
        // The mark of a locked document is no part of the menu entry's name.
        place.PrepareData(window.GetCaption().remove(" " + Message{-6199}.Text()));
    }
    TfrmTagWizard(window.OwnedContext(), place, stored).ShowModal();
}

} // namespace tavelmor
