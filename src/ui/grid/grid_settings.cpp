/*
 * Keeps grid settings as text in desktop setting items, under keys that end in GridSettingScope.
 * Reading, writing and deleting all pass the key through AsciiUpper; if one of them did not, it
 * could miss what the others stored.
 */
#include "ui/grid/grid_settings.h"

#include "core/db/sql.h"
#include "core/lib/desktop_settings.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message GorunumAyarlari{-5651};
constexpr Message GorunumuSakla{-5652};
constexpr Message StandartGorunum{-5653};
} // namespace msg

} // namespace

QString GridSettingScope(const QString& gridName)
{
    // The same six parts with company and user blank: a grid "List" gives "_List__0_-1_-1".
    if (!HasSession())
        return QString("_%1__0_-1_-1").arg(gridName);
    const TBasisClass& session = Session();
    // Stored settings are found by this exact text, so a change in the parts or their order would
    // lose them.
    return QStringList{session.GetSirket(),
                       gridName,
                       session.GetKullaniciAdi(),
                       QString::number(session.UrunNumarasi),
                       QString::number(session.GetModulNo()),
                       QString::number(session.GetProgramNo())}
        .join('_');
}

QString ReadGridSetting(const QString& key)
{
    return HasSession() ? TDesktopSettingItem::GetSettingItem(AsciiUpper(key), true).RegData : QString();
}

void WriteGridSetting(const QString& key, const QString& text)
{
    // Fetched before it is saved, so that only its text changes.
    TDesktopSettingItem item = TDesktopSettingItem::GetSettingItem(AsciiUpper(key), true);
    item.RegData = text;
    item.SaveSettingItem();
}

void DeleteGridSetting(const QString& key)
{
    // The name is bound as a parameter, so a quote in a grid or user name cannot break the
    // statement.
    Execute("DELETE FROM " + GetDBTableName("KOVREL", "KOVRELREGISTRY") + " WHERE REGNAME = :name",
            {{"name", AsciiUpper(key)}});
}

void AddLayoutMenu(QMenu& menu, std::function<void()> save, std::function<void()> reset)
{
    QMenu& layouts = AddSubMenu(menu, "mnInternalSetLayout", msg::GorunumAyarlari);
    AddMenuCommand(layouts, "mnInternalSaveLayOut", msg::GorunumuSakla, std::move(save));
    AddMenuCommand(layouts, "mnInternaldeleteLayOut", msg::StandartGorunum, std::move(reset));
}

} // namespace tavelmor
