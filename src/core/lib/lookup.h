#pragma once

#include "core/db/params.h"
#include "platform/data/field_type.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavelmor {

class TKovrelBaseDbConnection;
using ConnectionPtr = std::shared_ptr<TKovrelBaseDbConnection>;

struct LookupColumn {
    /// The key column may begin with "DISTINCT ".
    QString FieldName;
    Caption Title = {};
    TFieldType Type = ftString;
    /// Whether the text typed into the window is looked for in this column.
    bool Searched = true;
};

/// A pick-list over a table:
///
///     RehberCagir({.Table = "MUPLAN", .Columns = {{"HESAP_KODU", 503}, {"HS_ADI", 504}}, .Title = 488,
///                  .Restriction = "AGM = 'M'"});
struct LookupRequest {
    /// A table or view, or several separated by commas.
    QString Table = {};
    /// The first one is the key.
    std::vector<LookupColumn> Columns = {};
    Caption Title = {};
    /// An SQL condition of at most 2048 characters, whose `:names` take `Parameters`.
    QString Restriction = {};
    Params Parameters = {};
    /// How many of the first columns the answer holds, separated by ";".
    int ReturnedValues = 1;
    bool MultipleChoice = false;
    /// How many rows a choice of several may tick at most; 0 for any number.
    int MostTicked = 0;
    /// The keys that a choice of several starts with.
    QStringList Ticked = {};
    /// The columns that order the rows, where the key does not.
    QString MasterFields = {};
    /// "<window class>.<button>": what the list's settings are kept under.
    QString ControlName = {};
    /// The table lies in other books that the session reaches by its own rights, such as the payroll package's,
    /// named through `GetDBTableName`: the list reads it so, in a unit that changes nothing, where the reading role of
    /// users' statements reaches no other books. Only for a table and condition that the program writes.
    bool OtherBooks = false;
    /// The connection that other books are read on where they have a login of their own; the session's otherwise.
    ConnectionPtr Books = {};
};

/// A read-only look at the rows that belong to a value.
struct QuickViewRequest {
    QString Fields = {};
    QString Tables = {};
    /// What follows the tables: "WHERE CARI_KOD='$VAL'". A control puts its value in place of "$VAL".
    QString Restriction = {};
    /// Another company than the session's.
    QString DBName = {};
};

/// The suite's lookup windows.
struct LookupService {
    static constexpr const char* kServiceName = "Rehber";
    virtual ~LookupService() = default;
    /// The choice; empty when the user made none.
    virtual QString Choose(const LookupRequest& request) = 0;
    virtual void QuickView(const QuickViewRequest& request) = 0;
};

/// Shows the lookup and returns the choice, which it also leaves in `LookupResultText`.
QString RehberCagir(const LookupRequest& request);
void TuzoDBQuickView(const QuickViewRequest& request);
/// What this thread's last lookup returned.
QString& LookupResultText();

} // namespace tavelmor
