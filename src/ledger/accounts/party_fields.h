#pragma once

#include "core/lib/xml_losses.h"
#include "ui/controls/controls.h"

namespace tavelmor {

class TXQuery;

/// A date that becomes today's when it is left empty or impossible.
class TTodayDateEdit : public TDateEdit {
protected:
    void DoExit() override;
};

/// The sets of fields that the parties of a filing share. Their columns differ by a prefix, and each edit is named
/// after its column.
class PartyFields {
public:
    /// How wide the fields of long texts (names, e-mail) stand, where no width is given.
    enum class LongTexts {
        /// Wide enough for most names.
        Wide,
        /// As wide as the window leaves them, down to a narrow width: for a window that shows several parties side by
        /// side, which must fit a small screen.
        Growing
    };

    PartyFields(ComponentOwner& owner, TDataSource& source, LongTexts longTexts = LongTexts::Wide)
        : owner_(owner), source_(source), longTexts_(longTexts)
    {
    }

    LayoutItem Text(const Caption& caption, const QString& column, int width = 0) const;
    /// Who prepares or sends a filing: the three professions, and with `withTaxpayer` the taxpayer's side too.
    LayoutItem Profession(const Caption& caption, const QString& column, bool withTaxpayer = false) const;
    /// Whether an identity shows its fax number, which a filing that names no fax leaves out.
    enum class Fax { Shown, Left };

    /// A member of a profession has a number with the chamber, in place of one in the trade registry.
    LayoutItem Identity(const QString& prefix, bool chamberMember = false, Fax fax = Fax::Shown) const;
    LayoutItem Address(const QString& prefix) const;
    LayoutItem Contract(const QString& prefix, TDateEdit& date, const QString& contactPrefix) const;

    /// The field of `column` as the user finds it, for a refusal that asks him to mend its text (see `FieldPlace`);
    /// the column itself where the window has no field of that name.
    QString Place(const QString& column) const;
    /// `Place`, noting in `named` the column that it named.
    XmlLosses::Place Placing(QString& named) const;
    /// Takes the user to the field of `column`, on its page, where the window has one: after a refusal that named it.
    void TakeTo(const QString& column) const;

private:
    ComponentOwner& owner_;
    TDataSource& source_;
    LongTexts longTexts_;
};

/// A branch without taxpayer settings of its own is shown its business unit's, and saves its own row from them:
/// saving the unit's row under the branch would take it from the head office and its other branches. Begins that row
/// with the unit's values, which are no change of it, where `settings` shows the unit's row; true when it did.
bool StartBranchRowFromUnits(TXQuery& settings);

} // namespace tavelmor
