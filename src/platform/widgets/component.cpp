/*
 * Implements the named component and the owner that keeps it. The base class gives its operations
 * plain defaults, so a component overrides what it supports; `Click`, and `Input` without a value,
 * raise instead. `Adopt` gives a component its name, its owner and, for a control without a
 * parent, a hidden one, and then calls `Loaded`. The owner's list and the `owner_` pointers stay
 * in step: a deleted component takes itself off the list, and a destroyed owner deletes what is
 * still on it.
 */
#include "platform/widgets/component.h"

#include "platform/class_name.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/control.h"

#include <QRegularExpression>

#include <memory>

#include <QCheckBox>
#include <QTabWidget>

namespace tavelmor {

Component::~Component()
{
    // `DestroyComponents` relies on this to shorten its list. A component that was never adopted
    // has no owner and no list to leave.
    if (owner_)
        std::erase(owner_->components_, this);
}

const QString& Component::Name() const
{
    return name_;
}

ComponentOwner* Component::Owner() const
{
    return owner_;
}

QString Component::ClassName() const
{
    return ClassNameOf(typeid(*this));
}

QString Component::Text() const
{
    return WithoutAccelerator(GetCaption());
}

void Component::SetText(const QString& text)
{
    SetCaption(text);
}

void Component::Input(const QString& text)
{
    // `RefuseInput` throws, so a component without a value never reaches `SetText`, which would
    // change its caption.
    if (!HasValue())
        RefuseInput(text);
    SetText(text);
}

QString Component::SaveState() const
{
    return Text();
}

void Component::RestoreState(const QString& state)
{
    SetText(state);
}

bool Component::HasValue() const
{
    return false;
}

QString Component::GetCaption() const
{
    return {};
}

void Component::SetCaption(const Caption&) {}

QString Component::Hint() const
{
    return {};
}

void Component::SetHint(const Caption&) {}

bool Component::Enabled() const
{
    return true;
}

void Component::SetEnabled(bool) {}

bool Component::Visible() const
{
    return true;
}

void Component::SetVisible(bool) {}

void Component::Click()
{
    throw Exception(QString("%1 tıklanabilen bir öğe değil.").arg(name_));
}

QString Component::TakeCaption(const Caption& caption)
{
    // A caption without a number leaves the `Tag` alone. Numbers of the general module are stored
    // negative, which keeps them apart from equal numbers of other modules: general message 12
    // gives -12.
    if (const Message source = caption.Source(); source.number != 0)
        Tag = source.module == kGeneralMessageModule ? -source.number : source.number;
    return caption.Text();
}

void Component::RefuseInput(const QString& text) const
{
    // The user knows a field by the caption beside it; the control's name is all there is for one without.
    const auto* control = dynamic_cast<const Control*>(this);
    const Control* label = control ? control->CompanionLabel() : nullptr;
    throw EConvertError(RefusedValueText(label ? WithoutAccelerator(label->GetCaption()) : QString(), name_, text));
}

void Component::Loaded() {}

ComponentOwner::ComponentOwner(QWidget* root) : root_(root) {}

ComponentOwner::~ComponentOwner()
{
    // The members of a derived class are gone by now. If it has already called `DestroyComponents`
    // itself, the list is empty and this does nothing.
    DestroyComponents();
}

void ComponentOwner::DestroyComponents()
{
    // Taking a page away turns to the next one, and no handler of a window that is half gone may hear of that.
    for (Component* component : components_) {
        if (auto* pages = dynamic_cast<QTabWidget*>(component))
            pages->blockSignals(true);
    }
    // A container takes the controls on it along, and each removes itself from the list.
    while (!components_.empty())
        delete components_.back();
}

void ComponentOwner::Adopt(Component* component, const QString& name)
{
    // Until the list takes the component, the guard owns it, so a name that is taken destroys it
    // as the error leaves. Its `owner_` is still null then, and its destructor leaves the list
    // alone.
    std::unique_ptr<Component> guard(component);
    // An empty name finds nothing, so an owner may hold several components without a name.
    if (FindOwnComponent(name))
        throw Exception(QString("%1 adında bir bileşen zaten var.").arg(name));
    component->name_ = name;
    component->owner_ = this;
    components_.push_back(guard.release());

    if (auto* object = dynamic_cast<QObject*>(component))
        object->setObjectName(name);
    // Accessibility and test tools know a control by its name; a check box that has a caption by the caption.
    if (auto* widget = dynamic_cast<QWidget*>(component); widget && widget->accessibleName().isEmpty()) {
        auto* check = qobject_cast<QCheckBox*>(widget);
        if (!check || check->text().isEmpty())
            widget->setAccessibleName(name);
    }
    if (auto* control = dynamic_cast<Control*>(component); control && root_ && !control->Widget().parentWidget()) {
        // On a hidden shelf the control already belongs to its window, and can be shown without becoming one.
        if (!shelf_) {
            shelf_ = new QWidget(root_);
            shelf_->hide();
        }
        control->Widget().setParent(shelf_);
    }
    // Comes last, so that an override can already use the name, the owner and the parent widget.
    component->Loaded();
}

Component* ComponentOwner::FindOwnComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (Component* component : components_) {
        if (SameText(component->name_, name))
            return component;
    }
    return nullptr;
}

Component* ComponentOwner::FindComponent(const QString& name) const
{
    if (Component* own = FindOwnComponent(name))
        return own;
    if (name.contains('.')) {
        // Each level takes off one part: "A.B.C" looks for "A" and asks it for "B.C". When the
        // first part names no owner the answer is null, and the frames below are not searched for
        // the whole name.
        const auto* frame = Find<ComponentOwner>(name.section('.', 0, 0));
        return frame ? frame->FindComponent(name.section('.', 1)) : nullptr;
    }
    // Depth first: an earlier frame is searched with everything inside it before a later one, so
    // the first match in that order wins.
    for (Component* component : components_) {
        const auto* frame = dynamic_cast<ComponentOwner*>(component);
        if (Component* inner = frame ? frame->FindComponent(name) : nullptr)
            return inner;
    }
    return nullptr;
}

const std::vector<Component*>& ComponentOwner::Components() const
{
    return components_;
}

std::vector<Component*> ComponentOwner::AllComponents() const
{
    std::vector<Component*> all;
    for (Component* component : components_) {
        all.push_back(component);
        if (const auto* frame = dynamic_cast<ComponentOwner*>(component))
            std::ranges::copy(frame->AllComponents(), std::back_inserter(all));
    }
    return all;
}

QWidget* ComponentOwner::RootWidget() const
{
    return root_;
}

QString WithoutAccelerator(const QString& caption)
{
    // The character after the mark is consumed with it and cannot be a mark itself, so "A&&B"
    // gives "A&B". A mark at the very end has nothing after it and stays.
    static const QRegularExpression mark("&(.)");
    return QString(caption).replace(mark, "\\1");
}

QString RefusedValueText(const QString& caption, const QString& fallback, const QString& value)
{
    // Line breaks and runs of blanks in a caption become single blanks, so "Yıl  Kodu :" gives
    // "Yıl Kodu". A caption of just a colon ends up empty and leaves the naming to `fallback`.
    QString field = caption.simplified();
    if (field.endsWith(u':'))
        field = field.chopped(1).trimmed();
    // Both texts go in with one `arg` call, so a "%2" inside the caption is not taken for a place
    // to fill.
    return QString("%1 alanına \"%2\" değeri girilemez.").arg(field.isEmpty() ? fallback : field, value);
}

int IndexOfChoice(const QStringList& captions, const QString& text)
{
    // The exact caption goes first, so an item that is itself called "#2" is found before index 2.
    if (const qsizetype exact = captions.indexOf(text); exact >= 0)
        return int(exact);
    bool isIndex = false;
    // A number after "#" settles the answer even when out of range: "#7" among three captions is
    // -1. "#abc" is no index and goes on to the comparison by caption.
    if (const int index = text.mid(1).toInt(&isIndex); isIndex && text.startsWith('#'))
        return index >= 0 && index < captions.size() ? index : -1;
    for (int index = 0; index < captions.size(); ++index) {
        if (TurkishSameText(WithoutAccelerator(captions[index]).trimmed(), text.trimmed()))
            return index;
    }
    return -1;
}

} // namespace tavelmor
