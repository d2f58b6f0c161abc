#pragma once

#include "core/session/session.h"
#include "platform/variant.h"

#include <QHash>

#include <mutex>
#include <optional>

namespace tavelmor {

/// The rights and date locks of the login's user and group in every program, read once so that a check needs no
/// statement. Ask through core/lib/rights.h.
class ProgramRights {
public:
    struct Entry {
        int mask = 0;
        DateLock lock;
    };

    static ProgramRights& Instance();

    /// Reads TBLKULLANPROGP again; the first question does so by itself.
    void Load();
    /// Program -1 has the rights of all the module's programs together.
    std::optional<Entry> FindIt(int modul, int program);
    /// One program's entry as the table has it now.
    static std::optional<Entry> Read(int modul, int program);

private:
    using Entries = QHash<std::pair<int, int>, Entry>;
    static Entries ReadEntries(const QString& condition);

    std::recursive_mutex mutex_;
    std::optional<Entries> entries_;
};

/// " WHERE ...": the rows of TBLKULLANPROGP that count for the session's user, which are the user's and the group's.
QString OwnRightsRows();

/// Null, and the day that stands for no date, are open bounds.
DateLock StoredDateLock(const Variant& start, const Variant& end);

} // namespace tavelmor
