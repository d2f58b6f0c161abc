#pragma once

// What the parameter loaders of the product lines share.

#include "core/db/rows.h"
#include "core/session/session.h"

#include <functional>
#include <variant>

namespace tavelmor {

/// A column of a parameter table and the setting that it fills. A `bool` is true when the text starts with "E", and a
/// `QChar` takes the first character, a blank for an empty text.
struct ParameterColumn {
    using Reader = std::function<void(const Variant&)>;

    QString name;
    std::variant<bool*, int*, QChar*, QString*, Decimal*, Reader> target;
};

/// Without a row every column reads as empty. A setting that keeps its value is not written, since a worker may be
/// reading it.
void ReadColumns(const DbRow& row, std::initializer_list<ParameterColumn> columns);

/// The columns "<prefix>1" to "<prefix><count>".
template <class Numbered>
void ReadNumberedColumns(const DbRow& row, const QString& prefix, Numbered& settings, int count = Numbered::size())
{
    for (int number = 1; number <= count; ++number)
        ReadColumns(row, {{prefix + QString::number(number), &settings[number]}});
}

/// True for "E" in either case.
ParameterColumn::Reader AnyCaseYes(bool& setting);
/// True for the number 1.
ParameterColumn::Reader IsOne(bool& setting);
ParameterColumn::Reader Colour(quint32& setting);

/// Mail, security, scripts, lookups and the integration flags: the columns of one name in every product line.
void ReadCommonColumns(const DbRow& row, TBasisClass& session);
/// Whether the row is new enough to hold the integration flags.
bool HasIntegrationColumns(const DbRow& row, const TBasisClass& session);
void LoadLogParameters(TBasisClass& session);
void LoadSmsParameter(TBasisClass& session);

} // namespace tavelmor
