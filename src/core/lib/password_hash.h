#pragma once

#include <QString>

namespace tavelmor {

/// Derives the passwords of the suite's own database users, so that none has to be stored. People's passwords are
/// not hashed with this.
struct TKovrelHashObj {
    /// 64 hexadecimal digits.
    static QString HashValue(const QString& text);
    /// A letter and 29 hexadecimal digits, which every supported server accepts as a password.
    static QString DBPassWord(const QString& user, const QString& key);
};

} // namespace tavelmor
