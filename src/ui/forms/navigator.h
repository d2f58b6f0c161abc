#pragma once

#include <array>

namespace tavelmor {

/// The sixteen navigator buttons. The numbers are shared with the host's tool bar and with scripts.
enum class NavButton {
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Post,
    Cancel,
    RecordInfo,
    LastValue,
    Log,
    Tag,
    Link,
    Lock,
    DataImport,
    DataVisual,
};

inline constexpr int NavButtonCount = 16;

/// What the eight data buttons and their keys ask of a data set.
enum class TKovDS { First, Last, Next, Prior, Insert, Cancel, Post, Delete };

/// The states of the eight data buttons in the order of `NavButton`: 0 off, 1 on, 2 as it is.
using ButtonPattern = std::array<int, 8>;

/// What a window lets the navigator do with its query.
enum class NavigatorUse {
    Full,
    NotInsert, ///< Move and change; neither insert nor delete.
    NotDelete,
    OnlyView,
    Parameters, ///< One row: post and cancel.
    OnlyPost,
};

/// How a navigator button is called and drawn.
struct NavButtonInfo {
    NavButton button;
    const char* name;     ///< "PostBtn"
    const char* toolName; ///< its name on a window's own navigator bar: "ToolBtnPost"
    const char* icon;     ///< a name of the icon theme
    int hint;             ///< a general message, negative
    const char* key;      ///< the shortcut as people read it, or empty
};

/// All buttons, in the order in which a tool bar shows them.
const std::array<NavButtonInfo, NavButtonCount>& NavButtons();

} // namespace tavelmor
