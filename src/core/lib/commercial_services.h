#pragma once

// What the suite's commercial modules supply. Without them the windows say that they are unavailable.

#include <QDate>
#include <QString>

namespace tavelmor {

struct CommercialWindows {
    static constexpr const char* kServiceName = "Ticari belge ayrıntıları";
    virtual ~CommercialWindows() = default;
    virtual void ShowSeriInfo(const QString& stockCode, const QString& serial, int option) = 0;
    virtual void SenetCekDetay(const QString& table, const QString& kind, const QString& serial, int branch,
                               bool cheque) = 0;
    virtual void VadePenceresiniGoster(int option) = 0;
};

/// Nothing happens without a stock code.
void ShowSeriInfo(const QString& stockCode, const QString& serial, int option);
/// `table` is MSEN, BSEN, MCEK or BCEK. Nothing happens without a serial.
void ShowSenetCekDetay(const QString& table, const QString& kind, const QString& serial, int branch, bool cheque);

/// Moves a due date by the payment terms of an account or the working days of a bank.
struct DueDateRules {
    virtual ~DueDateRules() = default;
    virtual QDate VadeBul(const QString& code, int days, QDate date) = 0;
    virtual QDate BankaVadeBul(const QString& code, int days, bool option, QDate date) = 0;
};

/// Without such rules, so many days after the date.
QDate VadeBul(const QString& code, int days, QDate date);
QDate BankaVadeBul(const QString& code, int days, bool option, QDate date);

} // namespace tavelmor
