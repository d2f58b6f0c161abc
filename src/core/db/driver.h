#pragma once

// What a connection needs of a server's client library. Every call throws `EKovrelADOLayerException`.

#include "core/db/connection.h"

namespace tavelmor {

enum class Placeholders { Numbered, QuestionMarks };

/// A statement in the driver's own placeholders, and their values in order.
struct BoundStatement {
    QString Text;
    QList<Variant> Values = {};
    /// Given up as on a lost connection unless the server answers within the few seconds that a stop is waited for:
    /// for a statement whose outcome nobody waits for, such as the tidying of a connection that is handed on.
    bool Brief = false;
    /// Sets only the connection's own settings and variables, which end with it: however it ends, it has written
    /// nothing that the server keeps.
    bool SettingsOnly = false;
};

class DbCursor {
public:
    virtual ~DbCursor() = default;
    /// So many further rows (or more), or all with -1. Fewer than asked for means that there are no more.
    virtual DbRows Fetch(int maxRows) = 0;
};

/// A driver serves one cursor at a time; the connection sees to that.
class DbDriver {
public:
    virtual ~DbDriver() = default;

    virtual Placeholders PlaceholderStyle() const = 0;
    virtual void Connect(const TConnParam& login) = 0;
    virtual void Disconnect() noexcept = 0;
    /// False also once the server is known to be gone.
    virtual bool Connected() const = 0;
    /// Whether another thread could go on with the connection: connected, idle, and not closed by the server meanwhile,
    /// as far as that shows without a statement. A driver that cannot tell says no.
    virtual bool Reusable() noexcept { return false; }
    /// Whether the server has ended the connection while it was idle, as far as that shows without a statement.
    virtual bool EndedByServer() noexcept { return false; }
    /// Whether the server asked for the login's password before it let the connection in. A driver that cannot tell
    /// says yes.
    virtual bool PasswordChecked() const { return true; }

    /// Returns the number of rows changed.
    virtual qint64 Execute(const BoundStatement& statement) = 0;
    virtual DbRows Select(const BoundStatement& statement) = 0;
    virtual std::unique_ptr<DbCursor> Open(const BoundStatement& statement) = 0;
    /// Loads lines of copy_text.h.
    virtual void CopyIn(const QString& table, const QStringList& columns, QIODevice& rows) = 0;
    /// Appends the rows of a query without parameters to `lines`, in the lines of copy_text.h that `CopyIn` loads.
    virtual void CopyOut(const QString& query, QByteArray& lines);
    /// Hands the rows of a statement to `taken` as they come, in the lines of copy_text.h, some `chunk` bytes of them
    /// at a time and the rest at the end: texts as they stand, other values as this driver reads them.
    virtual void SelectLines(const BoundStatement& statement, qsizetype chunk,
                             const std::function<void(QByteArray)>& taken);

    virtual void Begin() = 0;
    /// Throws when the server rolled back instead.
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    /// Safe from any thread.
    virtual void Cancel() noexcept = 0;
};

std::unique_ptr<DbDriver> CreatePostgresDriver();
std::unique_ptr<DbDriver> CreateOdbcDriver();

/// The column that a server describes so; `name` may be empty.
DbColumn DescribeColumn(const QString& name, int position, TFieldType type, int size);
/// The type of an exact number with so many digits, of which `scale` follow the point.
TFieldType ExactNumberType(int precision, int scale);
/// Reads a value in the text form that all servers share: "-12.5", "2025-12-31 14:30:00.25".
Variant DecodeDbText(QByteArrayView text, TFieldType type);

/// Whether a statement read for its rows begins as a read.
bool BeginsAsRead(const QString& text);
/// Whether a statement read for its rows only reads: one that begins otherwise, such as an INSERT that returns what it
/// wrote, or a WITH whose parts write, may change what the server keeps.
bool OnlyReads(const QString& text);

} // namespace tavelmor
