#pragma once

// The limits of cash registers, replayed over a period's movements: a receipt may not lift the balance above the
// register's income limit, nor a payment take it below its expense limit.

#include "platform/decimal.h"
#include "ui/links/form_link.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <optional>
#include <utility>

namespace tavelmor {

struct TCashData {
    /// A register is its branch's: two branches may each have one of a code.
    int SubeKodu = 0;
    QString KsKod;
    QString KsAd;
    int DovizTip = 0;
    QString DovizIsim;
    bool Dovizli = false;
    Decimal GelirLimTutar;
    Decimal GiderLimTutar;
    /// In the register's own currency.
    Decimal KasaBakiye;

    /// Books the movement ("G" a receipt, "C" a payment) into the balance, and answers whether the balance keeps
    /// within the limits. A movement that breaks them moves the balance all the same.
    bool CheckCashBalanceStatus(const QString& io, Decimal local, Decimal currency);
};

/// A register by its branch and code.
using CashRegisterKey = std::pair<int, QString>;

/// The chosen registers of every branch in sight with their balance at the start of the period, in one statement.
QHash<CashRegisterKey, TCashData> PrepareCashData(const QStringList& registers, QDate start);

/// What a cash movement's cell opens: the document that its key names, resolved when it is clicked.
struct CashMovement {
    QString ENTEGREFKEY, TIP, KREDI_KART_NO, FISNO, IO, ZAMAN, ACIKLAMA;
    QDate TARIH;

    QStringList Keys() const;
    static CashMovement FromKeys(const QStringList& keys);
};
/// The program of the document that the movement's key names; none where the key names none.
std::optional<TKovFormLink> MovementLink(const CashMovement& row);
void OpenCashMovement(const QStringList& keys);

} // namespace tavelmor
