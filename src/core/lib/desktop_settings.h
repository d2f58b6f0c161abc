#pragma once

#include <QString>

namespace tavelmor {

enum TDesktopSettingKind { dskLayout, dskWidget, dskComPlugin, dskMenu, dskInfo, dskUserInfo, dskHash, dskMain };

/// Which desktop's name `dskInfo` and `dskMain` take.
enum class DesktopMode { AsSession, Classic, Web };

/// One row of KOVRELREGISTRY: a text kept for the machine, or for one user in one company and branch.
/// Reading and saving never join a transaction of the company's connection.
class TDesktopSettingItem {
public:
    /// Reads the row; where there is none the item is `NewRecord`, with no data.
    static TDesktopSettingItem GetSettingItem(const QString& name, bool forUser);
    static QString GetFullKeyString(const QString& name, bool forUser, bool internalUsing = true);

    QString RegKey() const;
    /// Writes the row; blank data is stored as null.
    void SaveSettingItem() const;

    QString RegName;
    bool Foruser = false;
    QString RegData;
    bool NewRecord = true;
};

QString GetDesktopSettingName(TDesktopSettingKind kind, DesktopMode mode = DesktopMode::AsSession);
/// The setting `name`, or that of the kind's own name, in the kind's scope.
TDesktopSettingItem GetDesktopSetting(TDesktopSettingKind kind, const QString& name = {});
/// An empty value is not stored, and gives false.
bool SaveDesktopSetting(const QString& name, const QString& value, TDesktopSettingKind kind);

} // namespace tavelmor
