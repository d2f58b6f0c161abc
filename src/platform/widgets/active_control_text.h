#pragma once

#include <QString>

namespace tavelmor {

/// The text of the control that has the screen's focus; empty when there is none.
QString GetActiveControlText();
/// Nothing when there is none.
void SetActiveControlText(const QString& text);

} // namespace tavelmor
