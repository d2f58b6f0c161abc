/*
 * Keeps sparse arrays in memory and turns each into a byte block and back. TKovArray finds an
 * array by the text of its identifier, joins the indexes into one text key and hands the call to
 * that array, which stores its values under such keys. GetAllData writes values through Record and
 * SetAllData reads them through FromRecord, so the two must agree on the layout. Both choose it by
 * the array's string size: a block has to be read into an array declared like the one that wrote
 * it.
 */
#include "reporting/workbook/kov_array.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QtEndian>

#include <bit>

namespace tavelmor {
namespace {

// A value's record has sixteen bytes: its type in the first two, the value in the last eight.
constexpr qsizetype kRecordSize = 16;
constexpr qsizetype kValueOffset = 8;
// These numbers are stored in blocks and must not change. Record writes Null, Double, Date, Bool
// and Int64; Integer and Byte are only read.
enum class RecordType : quint16 { Null = 1, Integer = 3, Double = 5, Date = 7, Bool = 11, Byte = 17, Int64 = 20 };

/// An older kind of block, of which nothing is read.
const QByteArray kForeignBlock = QByteArray("V\0E\0R\0"
                                            "5\0.\0"
                                            "0\0.\0"
                                            "2\0",
                                            16);

template <class T>
QByteArray Little(T value)
{
    const T little = qToLittleEndian(value);
    return {reinterpret_cast<const char*>(&little), sizeof little};
}

/// Takes a field that starts with its length; nothing when the block ends first.
template <class Length>
std::optional<QByteArray> TakeSized(QByteArrayView& rest)
{
    if (size_t(rest.size()) < sizeof(Length))
        return std::nullopt;
    const qsizetype size = qFromLittleEndian<Length>(rest.data());
    rest = rest.sliced(sizeof(Length));
    // The length comes from the block itself, so it is checked before slicing: a length of 5 with
    // 3 bytes left gives nothing.
    if (size > rest.size())
        return std::nullopt;
    // The exchange moves `rest` past the field and yields the old view, from which the field's
    // bytes are copied.
    return std::exchange(rest, rest.sliced(size)).first(size).toByteArray();
}

} // namespace

TKovVarArray::TKovVarArray(Variant initial, int stringSize) : initial_(std::move(initial)), stringSize_(stringSize)
{
    if (initial_.IsText() && stringSize == kNoStringSize)
        throw Exception("String size must be set for string data type");
}

Variant TKovVarArray::GetValue(const QString& key) const
{
    const auto found = entries_.find(key);
    return found == entries_.end() ? initial_ : found->second;
}

void TKovVarArray::SetValue(const QString& key, const Variant& value)
{
    if (DataTypeControl && value.GetType() != initial_.GetType())
        throw Exception("OleVariant value must be identical with initial");
    // With a string size of 5, "ABCDEF" is kept as "ABCD", which leaves Record room for a closing
    // zero.
    entries_[key] = stringSize_ == kNoStringSize ? value : Variant(value.AsString().left(stringSize_ - 1));
}

void TKovVarArray::Clear()
{
    entries_.clear();
}

QByteArray TKovVarArray::Record(const Variant& value) const
{
    if (stringSize_ != kNoStringSize)
        return EncodeText(value.AsString(), TextEncoding::Windows1254).leftJustified(stringSize_, '\0', true);
    const auto record = [](RecordType type, qint64 bits) {
        // Integer 5 becomes the bytes 20 and 0, six zeros, then 5 and seven zeros.
        return Little(quint16(type)).leftJustified(kValueOffset, '\0') + Little(bits);
    };
    if (value.IsNull())
        return record(RecordType::Null, 0);
    if (value.GetType() == Variant::Type::Bool)
        return record(RecordType::Bool, value.AsBool() ? 0xFFFF : 0);
    if (value.GetType() == Variant::Type::Integer)
        return record(RecordType::Int64, value.AsInt64());
    if (value.IsDate())
        return record(RecordType::Date, std::bit_cast<qint64>(DateTimeToSerial(value.AsDateTime())));
    // Decimals end here too, having no record type of their own; FromRecord turns them back when
    // the default is a decimal.
    return record(RecordType::Double, std::bit_cast<qint64>(value.AsDouble()));
}

Variant TKovVarArray::FromRecord(const QByteArray& record) const
{
    if (stringSize_ != kNoStringSize)
        return DecodeWindows1254(record.constData());
    // A short record is filled up with zeros, so that the eight value bytes can be read whatever
    // its length.
    const QByteArray whole = record.leftJustified(kRecordSize, '\0');
    const auto bits = qFromLittleEndian<qint64>(whole.constData() + kValueOffset);
    switch (RecordType(qFromLittleEndian<quint16>(whole.constData()))) {
    case RecordType::Bool: return quint16(bits) != 0;
    case RecordType::Byte: return quint8(bits);
    case RecordType::Integer: return qint32(bits);
    case RecordType::Int64: return bits;
    case RecordType::Date: return SerialToDateTime(std::bit_cast<double>(bits));
    case RecordType::Double: {
        const Variant number = std::bit_cast<double>(bits);
        return initial_.GetType() == Variant::Type::Decimal ? number.AsDecimal() : number;
    }
    default: return {};
    }
}

QByteArray TKovVarArray::GetAllData() const
{
    QByteArray entries;
    quint32 count = 0;
    for (const auto& [key, value] : entries_) {
        // Left out of the block, such an element still reads as the default afterwards.
        if (value == initial_)
            continue;
        const QByteArray name = EncodeText(key, TextEncoding::Windows1254);
        const QByteArray record = Record(value);
        // A numeric value under a two-byte key takes 4 + 2 + 2 + 16 = 24 bytes.
        entries += Little(quint32(name.size())) + name + Little(quint16(record.size())) + record;
        ++count;
    }
    return Little(count) + entries;
}

void TKovVarArray::SetAllData(const QByteArray& block)
{
    Clear();
    // The old contents are gone by now, so a block too short for its count, or a foreign one,
    // leaves the array empty.
    if (size_t(block.size()) < sizeof(quint32) || block.startsWith(kForeignBlock))
        return;
    QByteArrayView rest = QByteArrayView(block).sliced(sizeof(quint32));
    for (auto count = qFromLittleEndian<quint32>(block.constData()); count > 0; --count) {
        const auto key = TakeSized<quint32>(rest);
        const auto record = key ? TakeSized<quint16>(rest) : std::nullopt;
        if (!record)
            return;
        // An entry with an empty record is passed over. Of two entries with the same key the first
        // stays, and SetValue's type check and cut are not applied here.
        if (!record->isEmpty())
            entries_.emplace(DecodeWindows1254(*key), FromRecord(*record));
    }
}

QString TKovArray::GetIndexKey(std::initializer_list<Variant> indexes)
{
    QString key;
    // The closing character keeps indexes apart: without it (1, 23) and (12, 3) would both give
    // the key 123.
    for (const Variant& index : indexes)
        key += index.AsString() + QChar(27);
    return key;
}

const TKovVarArray& TKovArray::Array(const Variant& id) const
{
    const auto found = arrays_.find(id.AsString());
    if (found == arrays_.end())
        throw Exception("No array found");
    return found->second;
}

TKovVarArray& TKovArray::Array(const Variant& id)
{
    // The cast only takes back the const that as_const added; this object is not const here.
    return const_cast<TKovVarArray&>(std::as_const(*this).Array(id));
}

void TKovArray::AddArray(const Variant& id, const Variant& initial, int stringSize)
{
    if (!arrays_.try_emplace(id.AsString(), initial, stringSize).second)
        throw Exception("This array id already added");
}

bool TKovArray::HasArray(const Variant& id) const
{
    return arrays_.contains(id.AsString());
}

void TKovArray::SetDataTypeControl(const Variant& id, bool control)
{
    Array(id).DataTypeControl = control;
}

Variant TKovArray::GetVal(const Variant& id, std::initializer_list<Variant> indexes) const
{
    return Array(id).GetValue(GetIndexKey(indexes));
}

void TKovArray::SetVal(const Variant& id, std::initializer_list<Variant> indexes, const Variant& value)
{
    Array(id).SetValue(GetIndexKey(indexes), value);
}

void TKovArray::ClearAll()
{
    arrays_.clear();
}

void TKovArray::ClearData()
{
    // The arrays stay declared, with their default, string size and type control; after ClearAll
    // they have to be added again.
    for (auto& [id, array] : arrays_)
        array.Clear();
}

void TKovArray::ClearArray(const Variant& id)
{
    Array(id).Clear();
}

QByteArray TKovArray::GetArrayData(const Variant& id) const
{
    return Array(id).GetAllData();
}

void TKovArray::SetArrayData(const Variant& id, const QByteArray& block)
{
    Array(id).SetAllData(block);
}

} // namespace tavelmor
