#pragma once

#include "platform/variant.h"

#include <map>

namespace tavelmor {

/// A sparse array under text keys, in which every element that was never set reads as the default.
class TKovVarArray {
public:
    static constexpr int kNoStringSize = -1;

    /// A text default needs a `stringSize`; the array then keeps one character less than that of each value.
    explicit TKovVarArray(Variant initial, int stringSize = kNoStringSize);

    /// Whether a value must have the type of the default.
    bool DataTypeControl = true;

    Variant GetValue(const QString& key) const;
    void SetValue(const QString& key, const Variant& value);
    void Clear();

    /// The elements that differ from the default, as one block.
    QByteArray GetAllData() const;
    /// Replaces the contents. Of a block that ends early, the whole entries are kept.
    void SetAllData(const QByteArray& block);

private:
    QByteArray Record(const Variant& value) const;
    Variant FromRecord(const QByteArray& record) const;

    Variant initial_;
    int stringSize_;
    std::map<QString, Variant> entries_;
};

/// Several such arrays by identifier, each addressed by one to three indexes. An unknown identifier raises.
class TKovArray {
public:
    /// Each index as text, followed by character 27.
    static QString GetIndexKey(std::initializer_list<Variant> indexes);

    void AddArray(const Variant& id, const Variant& initial, int stringSize = TKovVarArray::kNoStringSize);
    bool HasArray(const Variant& id) const;
    void SetDataTypeControl(const Variant& id, bool control);

    Variant GetVal(const Variant& id, std::initializer_list<Variant> indexes) const;
    void SetVal(const Variant& id, std::initializer_list<Variant> indexes, const Variant& value);

    /// Drops every array.
    void ClearAll();
    /// Empties every array.
    void ClearData();
    void ClearArray(const Variant& id);

    QByteArray GetArrayData(const Variant& id) const;
    void SetArrayData(const Variant& id, const QByteArray& block);

private:
    const TKovVarArray& Array(const Variant& id) const;
    TKovVarArray& Array(const Variant& id);

    std::map<QString, TKovVarArray> arrays_;
};

} // namespace tavelmor
