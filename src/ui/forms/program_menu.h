#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tavelmor {

class TBasisKovForm;

/// A menu, a submenu, a separator or a program. A program's name ends in "__<module>__<program>".
struct ProgramMenuItem {
    QString Name = {};
    /// "-" for a separator.
    QString Caption = {};
    /// The caption's message number.
    int Tag = 0;
    /// The four-digit code of the item's picture on the desktop.
    QString Hint = {};
    int ImageIndex = -1;
    bool Visible = true;
    bool Enabled = true;
    std::vector<ProgramMenuItem> Items = {};
    /// Runs the program, and returns the window that stays open, if any.
    std::function<TBasisKovForm*()> OnClick = {};

    bool IsSeparator() const;
    /// The item of that name below this one, or null.
    ProgramMenuItem* Find(const QString& name);
    /// Visits all items below this one, each before its own.
    void ForEach(const std::function<void(ProgramMenuItem&)>& visit);
};

struct ProgramNumber {
    int module = -1;
    int program = -1;

    bool operator==(const ProgramNumber&) const = default;
};

/// -1 and -1 for a name that carries no program. That of a user's report draft does not: such an item is run by name.
ProgramNumber ParseMenuItemName(const QString& name);

/// The first visible and enabled item of that program, depth first; the items of a hidden one are searched too.
const ProgramMenuItem* FindProgramMenuItem(const ProgramMenuItem& menu, ProgramNumber number);

/// The menu as the text that hosts read, and the way back. The text holds no handlers.
QString GetMenuText(const ProgramMenuItem& menu);
/// Raises `EConvertError` for a text that is no menu.
ProgramMenuItem ParseMenuText(const QString& text);

/// The names of the user's desktop settings that hold a module's menu text, and the version that wrote it.
QString GetDesktopMenuName(int module);
QString GetDesktopHashName(int module);
/// Writes those two settings; returns 1.
int SaveProgramList(const ProgramMenuItem& menu, int module);
/// What `SaveProgramList` stored; a menu without items when it never has.
ProgramMenuItem LoadProgramList(int module);

} // namespace tavelmor
