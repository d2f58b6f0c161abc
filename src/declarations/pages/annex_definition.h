#pragma once

#include "declarations/pages/definition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavelmor::pages {

/// The kinds of an annex column, in the definition's words ("Int", "Str", "Dbl", "DtTm", "StrRhb", "Year").
enum AnnexDataType { adInt, adStr, adDbl, adDtTm, adStrRhb, adYear };
/// The kind of a `DataType` text, compared exactly, or of its number ("2" is "Dbl"); what it does not know counts as
/// "Int".
AnnexDataType DataTypeCode(const QString& text);

struct AnnexColumn {
    QString id;
    QString title;
    AnnexDataType type = adInt;
    /// A fixed or computed value, "Disabled" in its flags, or a computed column of its annex.
    bool readOnly = false;
};

/// An annex of a declaration as its window reads it (`BynEkAlan` and its `EkAlanCol`s). The annex window keys its
/// rules on the caption, some on the id or the UUID, and addresses cells by the columns' order.
struct AnnexDefinition {
    QString id;
    QString caption;
    QString uuid;
    QList<AnnexColumn> columns;

    static AnnexDefinition From(const DefinitionNode& annex);
    /// The column (from 0) of a stored field name: the one whose id the name is, before its "#" and row; else the
    /// first in their order whose id the name holds; -1 for none. Case counts, as the stored names are the
    /// definition's.
    int FindColumnOfField(const QString& field) const;
    /// That column's kind; "Str" when none matches.
    AnnexDataType FieldDataTypeOf(const QString& field) const;
    /// Whether it is the annex that the rules table knows by that key ("gelirTablosu").
    bool Is(const char* key) const;
};

} // namespace tavelmor::pages
