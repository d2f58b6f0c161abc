#pragma once

#include "platform/variant.h"

#include <QList>
#include <QString>

#include <ranges>

namespace tavelmor {

/// The value of a statement's `:name`. It is bound, never written into the text, and acts like a literal of its type.
struct Param {
    Param(QString name, Variant value);
    /// Any container of values, for `IN (:name)` and `NOT IN (:name)`. It may be empty.
    template <std::ranges::input_range List>
    requires(!std::convertible_to<const List&, Variant>) Param(QString name, const List& values)
        : Name(std::move(name)), IsList(true)
    {
        for (const auto& value : values)
            Items.append(Variant(value));
    }

    QString Name;
    Variant Value;
    bool IsList = false;
    QList<Variant> Items;
};

/// `{{"yil", 2025}, {"kodlar", codes}}`. Names match in any case; one that the statement does not use is ignored.
using Params = QList<Param>;

} // namespace tavelmor
