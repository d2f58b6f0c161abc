#pragma once

#include "core/session/connection_settings.h"
#include "platform/data/data_set_error.h"

namespace tavelmor {

/// What a server's error means, whichever server it is.
enum class DbErrorKind {
    DependentRowsExist = 0,
    ParentKeyMissing = 1,
    DatabaseExists = 2,
    TableMissing = 3,
    LoginExists = 4,
    TablespaceExists = 5,
    ObjectExists = 6,
    IndexExists = 7,
    PrimaryKeyExists = 8,
    NameInUse = 9,
    UserExists = 10,
    RowSecurity = 11,
    Validation = 12,
    DuplicateIndexKey = 13,
    DroppedObjectMissing = 14,
    TriggerMissing = 15,
    IndexMissing = 16,
    ObjectMissing = 17,
    ColumnExists = 18,
    TriggerOnWrongObject = 19,
    DuplicateKey = 20,
    TriggerExists = 21,
    ConstraintMissing = 22,
    ColumnsIndexed = 23,
    ReferenceExists = 24,
    DroppedConstraintMissing = 25,
    ColumnNotNull = 26,
    LinkFailure = 27,
    WarehouseLock = 28,
};

/// A failure as the server told it.
struct DbFailure {
    /// Led by the server's code: "PG-23505: ...", "MS-23000,2627: ...", "ORA-00001: ...".
    QString Text;
    /// The SQLSTATE.
    QString State = {};
    int NativeCode = 0;
    TDataBaseType DBType = dtPostgreSQL;
};

/// Misuse of the layer: a parameter without a value, a table provider without a table.
struct EKovrelDataBaseException : EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

/// A statement failed. The message is for the user; `Failure` is what the server said.
struct EKovDataBaseError : EDatabaseError {
    using EDatabaseError::EDatabaseError;
    DbFailure Failure;
    QString SQL;
};

struct EForeignKeyError : EKovDataBaseError {
    using EKovDataBaseError::EKovDataBaseError;
};

struct EDuplicateKeyError : EKovDataBaseError {
    using EKovDataBaseError::EKovDataBaseError;
};

/// A rule of the database refused (`RAISE EXCEPTION`, row security); its text is meant for the user as it stands.
struct EANSDBError : EKovDataBaseError {
    using EKovDataBaseError::EKovDataBaseError;
};

/// The server cannot be reached, or the connection was lost. The next statement outside a transaction reconnects.
struct EConnectionError : EKovDataBaseError {
    using EKovDataBaseError::EKovDataBaseError;
};

/// The SQLSTATE of a statement whose connection went after it was sent, which the server may have done.
inline constexpr auto kOutcomeUnknown = "08007";

/// The statement was stopped by `Cancel`; silent, since the user asked for it.
struct EStatementCancelled : EAbort {};

/// What a driver throws; the connection turns it into one of the errors above.
struct EKovrelADOLayerException : EKovrelDataBaseException {
    explicit EKovrelADOLayerException(DbFailure failure);
    DbFailure Failure;
};

bool IsDBErrorKind(DbErrorKind kind, const QString& message);
bool ExceptionIsDBErrorKind(const std::exception& error, DbErrorKind kind);

/// Raises the error that tells a user of the failure.
[[noreturn]] void RaiseDBError(const DbFailure& failure, const QString& sql, const QString& queryName = {});
/// Raises the lost connection in its usual words, for a connection that was found lost without a statement of its own
/// failing; `details` go in the folded details.
[[noreturn]] void RaiseConnectionLost(const QString& details);

} // namespace tavelmor
