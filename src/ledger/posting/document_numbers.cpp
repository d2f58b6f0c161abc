/*
 * Finds a free document number and reserves it with a row in TBLDOCNUMBER, so that stations
 * entering documents at the same time get different numbers. GetUniqueNumber does this in one
 * transaction: it locks, drops the login's old reservations, searches upwards from Number and
 * inserts what it found. The controller has a connection of its own, so this commit is separate
 * from the caller's transaction. The row stays until the next call or the destructor removes it.
 */
#include "ledger/posting/document_numbers.h"

#include "core/db/connection.h"
#include "core/db/procedure_call.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/session.h"
#include "platform/errors.h"

#include <QRegularExpression>

namespace tavelmor {

namespace {

/// Tells a login from those of other machines too.
struct LoginIdentity {
    QString id = NewGuidStr();
};

} // namespace

TDocNumberController::TDocNumberController(QString number, QString functionId)
    : Number(std::move(number)),
      FunctionId(std::move(functionId)),
      connection_(CreateDBXConnection(FillLoggedConnParam())),
      holder_(Session().Owned<LoginIdentity>().id)
{
}

TDocNumberController::~TDocNumberController()
{
    // An exception that left a destructor would end the program, so a failed removal is only
    // logged.
    try {
        if (loaded_)
            RemoveReservations();
    } catch (const Exception& error) {
        // The document is saved already, and the next station clears what stays behind.
        WriteDebugInfo(error.Message);
    }
}

QString TDocNumberController::GetUniqueNumber()
try {
    Transaction transaction(connection_);
    {
        // The lock has to belong to the transaction that inserts the row. Without it, two stations
        // could both find 000013 free before either has reserved it. The name includes the
        // function, so different functions do not wait for each other.
        const ConnectionScope own(connection_);
        LockUntilTransactionEnds(
            QString("P%1_%2_%3").arg(Session().GetUrunTipi()).arg(Session().GetSirket(), FunctionId));
    }
    // After the table's first statement, whose failure tells that the table is missing.
    RemoveReservations();
    connection_->Execute(ProcedureCallText(connection_->DBType(), "KSP_CLEARORPHANSESSIONRECORDS", {}));
    const QString number = FirstFreeNumber();
    connection_->Execute("INSERT INTO TBLDOCNUMBER (IPSNO, FONKSIYON, NUMARA) VALUES (:ips, :fonksiyon, :numara)",
                         {{"ips", holder_}, {"fonksiyon", FunctionId}, {"numara", number}});
    transaction.Commit();
    loaded_ = true;
    // The next call searches from this number again. As it first deletes the login's own
    // reservation, it can return the same number while no document uses it.
    return Number = number;
} catch (const EKovDataBaseError& error) {
    if (ExceptionIsDBErrorKind(error, DbErrorKind::TableMissing) && error.SQL.contains("TBLDOCNUMBER"))
        RaiseWarning("TBLDOCNUMBER veritabanı nesnesi bulunamadı. Son set dosyaları ile Trevolan uygulamasını "
                     "çalıştırmalısınız.");
    throw;
}

QString TDocNumberController::FirstFreeNumber()
{
    // From 000012, with reservations up to 000015, the next try is 000016; if a document uses that
    // and the last number is 20, it is 000021. The max keeps a lower last number from sending the
    // search backwards.
    QString number = Number;
    for (;;) {
        QString taken;
        if (IsReserved(number))
            taken = HighestReservedFrom(number);
        else if (IsNumberUsed(number))
            taken = std::max(number, PadLeft(GetLastNumber(), number.size(), u'0'));
        else
            return number;
        number = Incremented(taken);
    }
}

bool TDocNumberController::IsReserved(const QString& number)
{
    return !connection_
                ->Select("SELECT 1 FROM TBLDOCNUMBER WHERE FONKSIYON = :fonksiyon AND NUMARA = :numara",
                         {{"fonksiyon", FunctionId}, {"numara", number}})
                .IsEmpty();
}

// Only numbers of the same length count, because strings compare character by character: "9" would
// rank above "10". A text without digits is a series of its own, since left(-1) returns it whole.
QString TDocNumberController::HighestReservedFrom(const QString& number)
{
    // The letters in front of the first digit: A000015 is of the series A, AB00009 of AB and 000012 of none.
    const auto seriesOf = [](const QString& text) {
        static const QRegularExpression digit("[0-9]");
        return text.left(text.indexOf(digit));
    };
    const bool bySeries = UsesPrefix();
    QString highest = number;
    for (const DbRow& row : connection_->Select("SELECT NUMARA FROM TBLDOCNUMBER WHERE FONKSIYON = :fonksiyon",
                                                {{"fonksiyon", FunctionId}}))
        if (const QString reserved = row[0].AsString();
            reserved.size() == number.size() && (!bySeries || seriesOf(reserved) == seriesOf(number)))
            highest = std::max(highest, reserved);
    return highest;
}

QString TDocNumberController::Incremented(const QString& number) const
{
    QString next = PadLeft(number, Number.size(), u'0');
    if (next.isEmpty() || !next.back().isDigit())
        RaiseWarning(number +
                     " numarası kullanılıyor ve rakamla bitmediği için artırılamıyor. Başka bir numara verin.");
    // Nines turn to 0 until a digit can take the carry: A000199 becomes A000200. Where none is
    // left, a 1 is inserted and the number grows by a character: A99 becomes A100, and 99 becomes
    // 100.
    qsizetype at = next.size() - 1;
    for (; at >= 0 && next[at] == u'9'; --at)
        next[at] = u'0';
    if (at >= 0 && next[at].isDigit())
        next[at] = QChar(next[at].unicode() + 1);
    else
        next.insert(at + 1, u'1');
    return next;
}

bool TDocNumberController::CheckDocNumber()
{
    if (FunctionId.isEmpty() || Number.isEmpty())
        RaiseWarning("Document info not assigned.");
    // True for a reservation by any login, as the holder is not compared.
    return IsReserved(Number);
}

bool TDocNumberController::UsesPrefix()
{
    return true;
}

void TDocNumberController::RemoveReservations()
{
    connection_->Execute("DELETE FROM TBLDOCNUMBER WHERE IPSNO = :ips", {{"ips", holder_}});
    loaded_ = false;
}

} // namespace tavelmor
