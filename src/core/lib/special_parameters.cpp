/*
 * Reads special parameters from the session's own set and derives a few settings from them. The
 * two lookups report a parameter as absent when there is no session, and the grid, port and host
 * functions build on them. BuildParamWhere only composes the SQL filter and needs a session.
 */
#include "core/lib/special_parameters.h"

#include "core/lib/sql_text.h"
#include "core/lib/sso.h"
#include "core/lib/text_helpers.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

namespace tavelmor {

bool GetPrgParamBool(const QString& section, const QString& name)
{
    return HasSession() && Session().GetCustomParams().FindGrpVal(section, name);
}

QString GetCustomParamValue(const QString& section, const QString& name)
{
    if (section.isEmpty() || name.isEmpty() || !HasSession())
        return {};
    return Session().GetCustomParams().Get_GrpStrValue(section, name);
}

QString BuildParamWhere(const QString& section, const QString& name)
{
    const TBasisClass& session = Session();
    const bool commercial = session.GetUrunTipi() == ptCommercial;
    QString where = " WHERE PAKETNO = " + QString::number(session.GetUrunTipi()) +
                    " AND SIRKET_KODU = " + SQLQuotedStr(commercial ? session.CompanyKey() : "KOVREL");
    for (const auto& [column, value] : session.GetParamScopeList()) {
        // Rows marked -1 hold for every value of the column: a scope value of 3 gives IN (-1,3).
        // Other product types get no scope filter.
        if (commercial && !column.isEmpty())
            where += " AND (" + column + " IN (-1," + value + ") )";
    }
    if (!section.isEmpty())
        where += " AND GRUPKOD = " + SQLQuotedStr(section);
    if (!name.isEmpty())
        where += " AND ANAHTAR = " + SQLQuotedStr(name);
    return where;
}

bool IsGridPerformanceProgram(int modul, int program)
{
    // Whole entries are compared, so "5_12" does not match a listed "5_120".
    return SplitDelimited(u';', GetCustomParamValue("GRID", "PERFORMANS"))
        .contains(QString("%1_%2").arg(modul).arg(program), Qt::CaseInsensitive);
}

int GetNotificationPort()
{
    bool valid = false;
    // Installations store the section under this spelling.
    const int port = GetCustomParamValue("NOTIFICATON", "PORT").toInt(&valid);
    // A missing or non-numeric value falls back to 2024.
    return valid ? port : 2024;
}

QString GetNotificationHost()
{
    // Presence decides, not content: a HOST pair with an empty value gives an empty host and stops
    // the search.
    if (GetPrgParamBool("NOTIFICATION", "HOST"))
        return GetCustomParamValue("NOTIFICATION", "HOST");
    try {
        return HostFromServiceAddress(TSsoCtrl(Session().GetUrunTipi()).GetRestAddress());
    } catch (const std::exception&) {
        // When the lookup throws, the address in the user's settings serves instead.
        return HostFromServiceAddress(Settings::User().Read("Kurulum/Sso").AsString());
    }
}

QString HostFromServiceAddress(const QString& address)
{
    return AsciiUpper(address.section("://", -1).section(u':', 0, 0).remove("//"));
}

} // namespace tavelmor
