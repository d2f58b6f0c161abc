#pragma once

// What the module asks of the suite's other libraries. Each interface is a service (platform/services.h) that
// src/suite, or the layer that owns the windows concerned, provides.

#include <QString>

namespace tavelmor {

struct VoucherPrinter {
    static constexpr const char* kServiceName = "Fiş basımı";
    virtual ~VoucherPrinter() = default;
    virtual void FisBasim(int designType, const QString& voucherNumber, int year, int month) = 0;
};

/// Asks, and then prints a journal voucher; tells the user when there is no printing library.
void TavFisBasim(const QString& voucherNumber, int month, int year);

struct FormBridge {
    static constexpr const char* kServiceName = "Form köprüsü";
    virtual ~FormBridge() = default;
    virtual QString DoExecuteKovrelForm(int first, int second) = 0;
};

/// The answer of one of the bridge's forms; empty when there is no bridge or the form failed.
QString ExecuteFormBridge(int first, int second);

struct LookupDefinitions {
    static constexpr const char* kServiceName = "Rehber tanımları";
    virtual ~LookupDefinitions() = default;
    virtual void Change(const QString& lookup) = 0;
};

/// Lets the user change what a lookup list shows; does nothing when the suite offers no such window.
void ChangeLookUpDefinition(const QString& lookup);

} // namespace tavelmor
