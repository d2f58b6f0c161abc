#pragma once

#include "platform/messages.h"

#include <QStringList>

#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace tavelmor {

class ComponentOwner;

/// Anything in a window that has a name: a control, a page, an action, a menu item, a query.
/// Drafts, links, imports, scripts and scenarios reach every component through these operations alone.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    const QString& Name() const;
    ComponentOwner* Owner() const;
    /// The C++ class without its namespace, such as "TKovEdit".
    virtual QString ClassName() const;

    /// What the component shows: an edit's text, a list's chosen item, "on" or "off" for a check box, else its caption.
    virtual QString Text() const;
    /// Sets the value from code. A component without a value takes the text as its caption.
    virtual void SetText(const QString& text);
    /// Puts a value in as the user would, once the focus is there: a bound record goes into edit mode and the change
    /// events fire. Lists take a caption, a stored value or "#index". Raises when the component cannot take the value.
    virtual void Input(const QString& text);
    /// The value in the form a draft keeps it (an index for a list), and its way back.
    virtual QString SaveState() const;
    virtual void RestoreState(const QString& state);
    /// Whether the user can put a value into this kind of component.
    virtual bool HasValue() const;

    virtual QString GetCaption() const;
    virtual void SetCaption(const Caption& caption);
    virtual QString Hint() const;
    virtual void SetHint(const Caption& hint);
    /// Its own switches, whatever those of its parents say.
    virtual bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    virtual bool Visible() const;
    virtual void SetVisible(bool visible);

    /// Runs what a click runs. Raises for a component that cannot be clicked.
    virtual void Click();

    /// The message number of the caption, where it came from one; otherwise free for the window's use.
    int Tag = 0;

protected:
    /// The caption's text; its message number, if it has one, becomes the `Tag`.
    QString TakeCaption(const Caption& caption);
    /// Raises the error of a value that this component cannot take.
    [[noreturn]] void RefuseInput(const QString& text) const;
    /// Called once the component has its name and owner.
    virtual void Loaded();

private:
    friend class ComponentOwner;
    QString name_;
    ComponentOwner* owner_ = nullptr;
};

/// Gives a name to an object of a class that is no component. Widgets get theirs in control.h.
template <class T, bool IsWidget = std::is_base_of_v<QWidget, T>>
class Named final : public T, public Component {
public:
    using T::T;
};

/// Owns named components: a window, a frame or a data module. A member declares one in a line:
///
///     TKovEdit& EskiNo = Add<TKovEdit>("EskiNo", {.MaxLength = 15});
///
/// A widget lists this base after its Qt base. Components are destroyed with their owner, last added first.
class ComponentOwner {
public:
    /// `root` is the widget that the owner's controls will be laid out in; null for an owner without any.
    explicit ComponentOwner(QWidget* root = nullptr);
    ComponentOwner(const ComponentOwner&) = delete;
    ComponentOwner& operator=(const ComponentOwner&) = delete;
    virtual ~ComponentOwner();

    /// Creates a `T` from the arguments. A control stays out of sight until a layout places it.
    template <class T, class... Arguments>
    T& Add(const QString& name, Arguments&&... arguments)
    {
        using Made = std::conditional_t<std::is_base_of_v<Component, T>, T, Named<T>>;
        auto* made = new Made(std::forward<Arguments>(arguments)...);
        Adopt(made, name);
        return *made;
    }

    template <class T>
    T& Add(const QString& name, const typename T::Options& options)
    {
        return Add<T, const typename T::Options&>(name, options);
    }

    /// For a control that takes a data source or a caption before its options.
    template <class T, class First>
    T& Add(const QString& name, First&& first, const typename T::Options& options)
    {
        auto* made = new T(std::forward<First>(first), options);
        Adopt(made, name);
        return *made;
    }

    /// Takes over a component made with `new`. A name may be empty; one that the owner has already is an error.
    void Adopt(Component* component, const QString& name);

    /// By name, without regard to case: the owner's own first, then inside its frames. "frame.name" names the frame.
    Component* FindComponent(const QString& name) const;
    /// Only among the owner's own components.
    Component* FindOwnComponent(const QString& name) const;

    template <class T>
    T* Find(const QString& name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }

    /// The owner's own components in the order they were added.
    const std::vector<Component*>& Components() const;
    /// The same, each frame followed by what it owns.
    std::vector<Component*> AllComponents() const;

    QWidget* RootWidget() const;

protected:
    /// For an owner whose components must go before its own members do.
    void DestroyComponents();

private:
    friend class Component;
    QWidget* root_;
    QWidget* shelf_ = nullptr;
    std::vector<Component*> components_;
};

/// "&Tamam" gives "Tamam"; a doubled mark stands for itself.
QString WithoutAccelerator(const QString& caption);

/// How a refused value is told, in the words of a field's caption as the user reads it beside the field or above the
/// column, without its closing colon: "Yıl Kodu alanına "abc" değeri girilemez.". An empty caption leaves `fallback`
/// to name the field.
QString RefusedValueText(const QString& caption, const QString& fallback, const QString& value);

/// The item that a user's text means: "#2" is index 2; otherwise the first item with that caption, in any case and
/// without accelerator marks. -1 when there is none.
int IndexOfChoice(const QStringList& captions, const QString& text);

} // namespace tavelmor
