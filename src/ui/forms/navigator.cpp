/*
 * Holds the fixed table that ties each navigator button to its names, icon, hint message and
 * shortcut, built at compile time and handed out by reference, so that callers share one copy.
 */
#include "ui/forms/navigator.h"

namespace tavelmor {

const std::array<NavButtonInfo, NavButtonCount>& NavButtons()
{
    // The rows stand in tool bar order, which is not that of `NavButton`: row 4 is `Delete`, while
    // the value 4 is `Insert`. Look a button up by its `button` field, not by using its number as
    // an index. A row too many does not compile, but a missing one would leave an entry with null
    // names at the end.
    static constexpr std::array<NavButtonInfo, NavButtonCount> buttons{{
        {NavButton::First, "IlkBtn", "ToolBtnFirst", "go-first", -30, "Ctrl+Home"},
        {NavButton::Prior, "PriorBtn", "ToolBtnPrior", "go-previous", -31, "PgUp"},
        {NavButton::Next, "NextBtn", "ToolBtnNext", "go-next", -32, "PgDn"},
        {NavButton::Last, "LastBtn", "ToolBtnLast", "go-last", -33, "Ctrl+End"},
        {NavButton::Delete, "DeleteBtn", "ToolBtnDelete", "edit-delete", -35, "F7"},
        {NavButton::Post, "PostBtn", "ToolBtnPost", "document-save", -363, "F5"},
        {NavButton::Cancel, "CancelBtn", "ToolBtnCancel", "edit-undo", -37, "F6"},
        {NavButton::Insert, "InsertBtn", "ToolBtnInsert", "document-new", -34, "F8"},
        {NavButton::RecordInfo, "UserBtn", "ToolBtnUser", "user-identity", -1550, ""},
        {NavButton::LastValue, "LastValueBtn", "ToolBtnLastValue", "edit-redo", -853, "Ctrl+→"},
        {NavButton::Log, "LogBtn", "ToolBtnLog", "view-history", -1648, ""},
        {NavButton::Tag, "TagBtn", "ToolBtnTag", "tag", -5015, ""},
        {NavButton::Link, "LinkBtn", "ToolBtnLink", "edit-link", -6155, ""},
        {NavButton::Lock, "LockBtn", "ToolBtnLock", "object-locked", -6197, ""},
        {NavButton::DataImport, "ImportBtn", "ToolBtnDataImport", "document-import", -6148, ""},
        {NavButton::DataVisual, "DataVisBtn", "ToolBtnDataVisualization", "office-chart-bar", -6514, ""},
    }};
    return buttons;
}

} // namespace tavelmor
