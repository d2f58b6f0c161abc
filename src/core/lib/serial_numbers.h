#pragma once

#include <QString>

namespace tavelmor {

struct SerialRequest {
    /// Takes the definitions of flexible structures instead of those of automatic serial numbers.
    bool flexible = false;
    /// Empty for any active definition.
    QString definition = {};
    /// Whether the definition must apply to the stock item.
    bool perStockItem = true;
    QString stockCode = {};
};

/// The next serial of the first definition that applies: its prefix and its running number, which no two stations draw
/// alike. Without a definition it is empty, or for a flexible structure the clock's milliseconds.
QString GenerateSerialNumber(const SerialRequest& request);
/// The serial under which that barcode of the item came in; empty when there is none.
QString BarkodSeriNoGetir(const QString& stockCode, const QString& barcode);

/// Runs the script of a prefix. Without this service such a prefix is empty.
struct CodeScripts {
    static constexpr const char* kServiceName = "Kod üretme";
    virtual ~CodeScripts() = default;
    virtual QString OtoKodUret(const QString& script) = 0;
};

} // namespace tavelmor
