#pragma once

#include "core/db/sql.h"

namespace tavelmor {

/// Reserves a document's number while it is being saved, so that no other station takes the same. The reservation is
/// seen by all at once, whatever transaction the caller runs, and ends with this object.
class TDocNumberController {
public:
    TDocNumberController(QString number, QString functionId);
    virtual ~TDocNumberController();
    TDocNumberController(const TDocNumberController&) = delete;
    TDocNumberController& operator=(const TDocNumberController&) = delete;

    /// `Number` if it is free, else the next one that is; the login's earlier reservations are given up.
    QString GetUniqueNumber();
    /// Whether any station has reserved `Number`.
    bool CheckDocNumber();

    QString Number;
    /// The kind of document.
    QString FunctionId;

protected:
    /// These two ask the document's own table.
    virtual bool IsNumberUsed(const QString& number) = 0;
    virtual QString GetLastNumber() = 0;
    /// Whether the letters in front of the digits make a series of their own.
    virtual bool UsesPrefix();

private:
    QString FirstFreeNumber();
    bool IsReserved(const QString& number);
    QString HighestReservedFrom(const QString& number);
    QString Incremented(const QString& number) const;
    void RemoveReservations();

    ConnectionPtr connection_;
    QString holder_;
    bool loaded_ = false;
};

} // namespace tavelmor
