/*
 * Keeps desktop settings as text in KOVRELREGISTRY, one row for each key and name. A setting's
 * kind gives its default name and its scope; scope and name together make the key path by which a
 * row is both read and written, so the two sides agree as long as they build keys here. User keys
 * are made from the session of the moment, so the same name leads to another row after a change of
 * user or company.
 */
#include "core/lib/desktop_settings.h"

#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

struct SettingKind {
    const char* name;
    const char* webName;
    bool forUser;
};

// Indexed by TDesktopSettingKind, so the rows must stay in that enum's order and match its length.
// A null webName means that both desktop styles share the one name.
constexpr SettingKind kinds[] = {
    {"DESKTOP_LAYOUT", "DESKTOP_LAYOUT_WEB", true},
    {"DESKTOP_WIDGET", nullptr, true},
    {"DESKTOP_COMPLUGIN", nullptr, false},
    {"DESKTOP_MENU_", nullptr, true},
    {"DESKTOP_INFO", "DESKTOP_INFO_WEB", false},
    {"DESKTOP_USERINFO", nullptr, true},
    {"DESKTOP_HASH_", nullptr, true},
    {"DESKTOP_MAIN_", "DESKTOP_MAIN_WEB_", false},
};

QString UserScope()
{
    const TBasisClass& session = Session();
    // The parts and their order belong to the stored keys: change either and rows saved earlier
    // are no longer found.
    return QStringList{session.GetInstallation().SystemUser, session.CompanyKey(), session.GetValue(),
                       QString::number(session.GetKullaniciNo())}
        .join(u'_');
}

} // namespace

TDesktopSettingItem TDesktopSettingItem::GetSettingItem(const QString& name, bool forUser)
{
    // Named so that it lasts until the method returns; an unnamed temporary would be gone before
    // the query runs.
    const ConnectionScope shared("KOVREL");
    // Key and name are both put in capitals, as in SaveSettingItem, so spellings that differ only
    // in case reach the same row.
    const DbRow row =
        SelectRow("SELECT REGNAME, REGBLOBVAL FROM KOVRELREGISTRY WHERE REGKEY = :anahtar AND REGNAME = :ad",
                  {{"anahtar", GetFullKeyString(name, forUser)}, {"ad", AsciiUpper(name)}});
    return {.RegName = row ? row["REGNAME"].AsString() : name,
            .Foruser = forUser,
            .RegData = row["REGBLOBVAL"].AsString(),
            .NewRecord = !row};
}

QString TDesktopSettingItem::GetFullKeyString(const QString& name, bool forUser, bool internalUsing)
{
    // For "desktop_info" in the machine's scope this gives "1\0\MACHINE\DESKTOP_INFO": internal
    // use, not for a user, the scope, the name.
    return AsciiUpper(
        QStringList{internalUsing ? "1" : "0", forUser ? "1" : "0", forUser ? UserScope() : "Machine", name}.join(
            u'\\'));
}

QString TDesktopSettingItem::RegKey() const
{
    return GetFullKeyString(RegName, Foruser);
}

void TDesktopSettingItem::SaveSettingItem() const
{
    const ConnectionScope shared("KOVREL");
    // The trim only tests for blankness; text with spaces around it is stored with them.
    const Params params = {{"anahtar", RegKey()},
                           {"ad", AsciiUpper(RegName)},
                           {"deger", RegData.trimmed().isEmpty() ? Variant() : Variant(RegData)}};
    // Tried before the insert, since a setting mostly exists already after its first save.
    // Clearing REGNUMBERVAL keeps an old number from standing beside the new text.
    const auto update = [&] {
        return Execute(
            "UPDATE KOVRELREGISTRY SET REGNUMBERVAL = NULL, REGBLOBVAL = :deger WHERE REGKEY = :anahtar AND REGNAME = :ad",
            params);
    };
    if (update())
        return;
    try {
        Execute("INSERT INTO KOVRELREGISTRY (REGKEY, REGNAME, REGBLOBVAL) VALUES (:anahtar, :ad, :deger)", params);
    } catch (const EDuplicateKeyError&) {
        // Another station was first; the last save wins.
        update();
    }
}

QString GetDesktopSettingName(TDesktopSettingKind kind, DesktopMode mode)
{
    // The layout ignores `mode`: dskLayout asked for as Classic still gives DESKTOP_LAYOUT_WEB
    // while the desktop is web-style.
    const bool followsSession = mode == DesktopMode::AsSession || kind == dskLayout;
    const bool web = followsSession ? IsDesktopWebStyle() : mode == DesktopMode::Web;
    return web && kinds[kind].webName ? kinds[kind].webName : kinds[kind].name;
}

TDesktopSettingItem GetDesktopSetting(TDesktopSettingKind kind, const QString& name)
{
    return TDesktopSettingItem::GetSettingItem(name.isEmpty() ? GetDesktopSettingName(kind) : name,
                                               kinds[kind].forUser);
}

bool SaveDesktopSetting(const QString& name, const QString& value, TDesktopSettingKind kind)
{
    // Tested without trimming: a value of spaces goes on, is stored as null and gives true.
    if (value.isEmpty())
        return false;
    const TDesktopSettingItem item{.RegName = name.isEmpty() ? GetDesktopSettingName(kind) : name,
                                   .Foruser = kinds[kind].forUser,
                                   .RegData = value};
    item.SaveSettingItem();
    return true;
}

} // namespace tavelmor
