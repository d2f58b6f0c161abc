#pragma once

#include "platform/variant.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace tavelmor {

/// A window's named values, which scripts read and write too. Names are compared without regard to case.
class TKovFormData {
public:
    /// Raises for a name that was never stored.
    Variant GetData(const QString& name) const;
    void SetData(const QString& name, const Variant& value);
    bool Contains(const QString& name) const;
    void Clear();
    QJsonObject ToJson() const;

private:
    QMap<QString, Variant> values_;
};

/// The names that every window has.
namespace formdata {
inline constexpr const char* NFDUygulanacak = "NFDUygulanacak";             ///< The designer's changes apply.
inline constexpr const char* ScriptUygulanacak = "ScriptUygulanacak";       ///< The script engine is attached.
inline constexpr const char* SupportCustomMenu = "ScriptSupportCustomMenu"; ///< Scripts may add a menu.
inline constexpr const char* ApplyKovrelTheme = "ApplyKovrelTheme";
inline constexpr const char* OrtakIslemTipi = "OrtakIslemTipi"; ///< The transaction type that the window menu shows.
inline constexpr const char* ImportDataFlag = "ImportDataFlag";
} // namespace formdata

} // namespace tavelmor
