#pragma once

#include <QString>

namespace tavelmor {

class ComponentOwner;

/// How a form field's text is written into the text: as an SQL literal, or as a script's string literal.
enum class MacroMode { Script, Sql };

/// Replaces "#(name.TEXT)", "#(name.ITEMINDEX)" and "#(name.VALUE)" by the value of the form's edit, combo box or
/// radio group of that name, quoted for the mode so that no field value ends its literal, and then
/// "$(KovrelKullanici)",
/// "$(KovrelGrup)", "$(KovrelIsletme)" and "$(KovrelSube)" by the session's numbers; another "$(...)" becomes empty.
/// A token that names nothing on the form stays. Raises a warning where a field cannot give what the token asks.
QString MakrolariCoz(const QString& text, MacroMode mode, const ComponentOwner* form);

} // namespace tavelmor
