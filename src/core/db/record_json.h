#pragma once

#include <QJsonObject>
#include <QStringList>

namespace tavelmor {

class TDataSet;
class TXQuery;

/// The current row, or the given fields of it, by their names. Dates are "2025-12-31", bytes are Base64, and an amount
/// that a JSON number cannot hold exactly is a text.
QJsonObject QueryRecordToJsonObject(const TDataSet& query, const QStringList& fields = {});
QString QueryRecordToJsonString(const TDataSet& query);
/// The hex digits of an escaped character: each kind of stored or sent text keeps those it always had.
enum class HexCase { Upper, Lower };
/// Compact, with every character beyond ASCII escaped as \uXXXX, so that any code page carries it unchanged.
QString AsciiJson(const QJsonObject& object, HexCase digits = HexCase::Upper);
/// Sets the fields that the object has, but for the key's. What is no date leaves a date field as it is.
void QueryRecordFromJson(TXQuery& query, const QJsonObject& record);

} // namespace tavelmor
