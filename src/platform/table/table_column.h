#pragma once

#include "platform/messages.h"
#include "platform/number_display.h"
#include "platform/variant.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavelmor {

/// How a column's cells are shown, typed into and ordered.
enum class CellType {
    Auto, ///< As the bound field, or else as each value.
    Text,
    Integer,
    Number,
    Date, ///< With its time of day, when it has one.
    Check,
    Choice,
    Button, ///< Nothing but the column's buttons.
};

enum class Summary { None, Sum, Min, Max, Count, Average };

struct CellChoice {
    Variant value;
    Caption text;
};

struct CellButton {
    Caption caption;
    std::function<void(int record)> click;
    QIcon icon = {};
    Caption hint = {};
    /// A hint that depends on the record, in place of `hint` when it gives any text.
    std::function<QString(int record)> hintOf = {};
    /// Whether it chooses the cell's value (from a list of codes, a calendar, the accounts): F2 and Alt+Down in the
    /// cell press the first such button. A button that does other work, such as defining the cell's parameter, is
    /// only clicked, and leaves F2 to the window's account lookup.
    bool lookup = true;
    /// Whether it has work in the record's cell; where it has none it is drawn faint and does nothing, as in a cell
    /// that the rule of its row leaves out.
    std::function<bool(int record)> worksOn = {};
};

/// The look of one cell. An invalid colour leaves the table's own.
struct CellStyle {
    QColor background;
    QColor text;
    bool bold = false;
    bool italic = false;
    QIcon icon;
    /// The icon stands alone in the middle of the cell, in place of its value.
    bool iconAlone = false;
};

/// One column, as a row of a short list:
///
///     Grid.SetColumns({{"HES_KOD", 530}, {"ACIKLAMA", 531, 240}, TableColumn("TUTAR", 516, ndstTutar).Sum()});
struct TableColumn {
    TableColumn() = default;
    TableColumn(QString field, Caption title, int width = 0, TNDSType kind = ndstNone);
    TableColumn(QString field, Caption title, TNDSType kind);

    // Each of these returns the column, so that they chain.
    TableColumn& As(CellType type);
    TableColumn& Number(int decimals);
    TableColumn& Check(Variant checked = true, Variant unchecked = false);
    TableColumn& Choices(std::vector<CellChoice> choices);
    TableColumn& Button(CellButton button);
    TableColumn& Editable(int maxLength = 0);
    /// A regular expression that all of a typed text must match, unless the text is empty.
    TableColumn& Matching(QString pattern);
    TableColumn& Aligned(Qt::Alignment alignment);
    TableColumn& Hidden();
    TableColumn& Sum();
    /// Its cells hold values of that type, and are shown and typed as such (see `ValueType`).
    TableColumn& Holding(Variant::Type type);

    /// The first of its buttons that chooses the cell's value (`CellButton::lookup`); -1 when none does.
    int LookupButton() const;

    /// The field that a bound column shows; in any table, the name by which the column is found.
    QString DataField;
    Caption Title;
    /// In pixels. The table never cuts a title or a number short, and fits a column without a width to its texts.
    int Width = 0;
    /// Widens to its texts although it has a width.
    bool ColMaxWidth = false;
    /// Fitted to its texts, takes the longest whole, where a column otherwise stops at a few words and hints the rest:
    /// a list's names that a choice is made by.
    bool WholeTexts = false;
    /// Its filter finds a text whether the Turkish letters are typed with their marks or without, as "istanbul" finds
    /// "ISTANBUL" and "şişli" finds "SISLI": a code list that writes its names without them.
    bool FindsWithoutMarks = false;
    CellType Type = CellType::Auto;
    /// Makes it a number column with the user's decimals for that kind of number.
    TNDSType NDSType = ndstNone;
    /// Overrides the user's decimals when not negative.
    int Decimals = -1;
    /// For a number without decimals of its own: a mask of `FormatFloat`.
    QString EditMask;
    /// By default numbers stand right, check boxes in the middle and the rest left.
    std::optional<Qt::Alignment> Alignment;
    CellStyle Style;
    /// False keeps the column out of the alternating row colour.
    bool DrawOddColor = true;
    Summary Footer = Summary::None;

    bool ColVisible = true;
    /// False keeps the current cell out of the column.
    bool ColEnabled = true;
    /// Whether the user may show and hide it, and so whether a stored layout may.
    bool Customizable = true;
    bool Sortable = true;
    bool Filterable = true;
    /// 1 for a column of a query grid's detail level.
    int Level = 0;
    /// Defined by a user, not by the window.
    bool Extended = false;

    bool CanEdit = false;
    int MaxLength = 0;
    QString Pattern;
    /// A typing aid: after each change that the user makes in the cell's editor, the editor holds what this gives
    /// for its text, with the caret at the end. Code that writes the cell is not touched by it.
    std::function<QString(const QString& text)> Typing;
    /// When set, whatever code or the user writes into a cell is converted to this type, and a value that cannot be
    /// is refused with the conversion's error and leaves the cell as it was. Null stays null, and so does an empty
    /// text in a column of another type than text.
    std::optional<Variant::Type> ValueType;
    Variant CheckedValue = true;
    Variant UncheckedValue = false;
    std::vector<CellChoice> Items;
    std::vector<CellButton> Buttons;
};

/// "MUPLAN.HS_ADI" gives "HS_ADI".
QString WithoutTablePrefix(const QString& field);

} // namespace tavelmor
