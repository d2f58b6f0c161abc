#pragma once

#include "platform/widgets/containers.h"
#include "platform/widgets/label.h"
#include "platform/widgets/pages.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

namespace tavelmor {

/// One thing in a layout: a widget, or one of the arrangements below. Nested lists of them read like the window:
///
///     Form{
///         Row{Field{1428, YilKodu}, Field{529, AyKodu}},
///         Group{714, Field{530, EskiNo, EskiNoRehber}, Field{532, YeniNo}},
///         OkCancel{[this] { OkbtnClick(); }},
///     }.AttachTo(*this);
///
/// Tab order is the order of writing. Sizes come from the controls, which count in characters.
class LayoutItem {
public:
    /// Nothing, for `shown ? LayoutItem(x) : LayoutItem()`.
    LayoutItem() = default;
    LayoutItem(QWidget& widget);

    /// Lays the item out in `container`, without margins, below what is there already.
    void AttachTo(QWidget& container) const;

protected:
    enum class Kind {
        Nothing,
        Widget,
        Form,
        Row,
        Column,
        Field,
        Above,
        Box,
        Tabs,
        Page,
        Splitter,
        Scroll,
        Stretch,
        Made
    };

    LayoutItem(Kind kind, std::vector<LayoutItem> items, QWidget* widget = nullptr, Caption caption = {});

    Kind kind_ = Kind::Nothing;
    std::vector<LayoutItem> items_;
    QWidget* widget_ = nullptr;
    Caption caption_;
    int stretch_ = 0;
    Qt::Orientation orientation_ = Qt::Vertical;
    std::function<LayoutItem(ComponentOwner&)> make_;

private:
    friend class LayoutBuilder;
};

using LayoutItems = std::vector<LayoutItem>;

/// A window's outermost column, with the window's margins.
struct Form : LayoutItem {
    Form(std::initializer_list<LayoutItem> items);
    explicit Form(LayoutItems items);
};

/// Top to bottom. The captions that begin its lines are aligned, also those inside its panels and groups.
struct Column : LayoutItem {
    Column(std::initializer_list<LayoutItem> items);
    explicit Column(LayoutItems items);
};

/// Left to right. In a column the rows line up in columns of their own: the n-th field of each row with the n-th of
/// the others.
struct Row : LayoutItem {
    Row(std::initializer_list<LayoutItem> items);
    explicit Row(LayoutItems items);
};

/// A caption, a control and what follows it: a lookup button, the end of a range, a name display.
/// The caption becomes the control's companion label "<name>_L"; a window that needs the label passes its own.
struct Field : LayoutItem {
    template <class... Extras>
    Field(Caption caption, QWidget& control, Extras&&... extras)
        : LayoutItem(Kind::Field, {control, extras...}, nullptr, std::move(caption))
    {
    }

    template <class... Extras>
    Field(TLabel& label, QWidget& control, Extras&&... extras) : LayoutItem(Kind::Field, {control, extras...}, &label)
    {
    }
};

/// A field with its caption above it, for a line of entry fields or a list.
struct Above : Field {
    template <class Heading, class... Extras>
    Above(Heading&& caption, QWidget& control, Extras&&... extras) : Field(caption, control, extras...)
    {
        kind_ = Kind::Above;
    }
};

/// A column in a captioned box: the window's own box, or a nameless one.
struct Group : LayoutItem {
    template <class... Items>
    Group(Caption caption, Items&&... items) : LayoutItem(Kind::Box, {items...}, nullptr, std::move(caption))
    {
    }

    template <class... Items>
    Group(TGroupBox& box, Items&&... items) : LayoutItem(Kind::Box, {items...}, &box)
    {
    }
};

/// A column on one of the window's panels.
struct Panel : LayoutItem {
    template <class... Items>
    Panel(TPanel& panel, Items&&... items) : LayoutItem(Kind::Box, {items...}, &panel)
    {
    }
};

/// A column on a page: the window's own page, or a nameless one. Attached to its own sheet, it adds to that sheet.
struct Page : LayoutItem {
    template <class... Items>
    Page(Caption caption, Items&&... items) : LayoutItem(Kind::Page, {items...}, nullptr, std::move(caption))
    {
    }

    template <class... Items>
    Page(TTabSheet& sheet, Items&&... items) : LayoutItem(Kind::Page, {items...}, &sheet)
    {
    }
};

/// Pages, in the window's own page control or in a nameless one.
struct Tabs : LayoutItem {
    template <std::same_as<Page>... Pages>
    Tabs(const Pages&... pages) : LayoutItem(Kind::Tabs, {pages...})
    {
    }

    template <std::same_as<Page>... Pages>
    Tabs(TPageControl& control, const Pages&... pages) : LayoutItem(Kind::Tabs, {pages...}, &control)
    {
    }
};

/// Areas whose borders the user can drag: `Splitter{Qt::Horizontal, Grow{Agac}, Grow{Liste, 2}}`.
struct Splitter : LayoutItem {
    template <class... Items>
    Splitter(Qt::Orientation orientation, Items&&... items) : LayoutItem(Kind::Splitter, {items...})
    {
        orientation_ = orientation;
    }
};

/// A column that scrolls when the window is too small for it. It asks for the whole of its content, within the screen.
struct Scroll : LayoutItem {
    Scroll(std::initializer_list<LayoutItem> items);
};

/// Gives the item `share` parts of the spare room of its row, column or splitter. Grids and lists grow unasked.
struct Grow : LayoutItem {
    Grow(const LayoutItem& item, int share = 1);
};

/// Empty room that takes what is spare.
struct Stretch : LayoutItem {
    Stretch();
};

/// The base of an item that adds components to the window as it is placed, as `OkCancel` adds its buttons.
struct MadeItem : LayoutItem {
    explicit MadeItem(std::function<LayoutItem(ComponentOwner&)> make);
};

} // namespace tavelmor
