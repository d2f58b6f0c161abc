#pragma once

// The cards of records that are known by one code. An empty code, or one longer than such codes are, opens nothing.

#include <QString>

namespace tavelmor {

void ShowTavKart(const QString& account);
void ShowCariKart(const QString& code);
void ShowCariHareket(const QString& code);
/// Opens the card of whatever has that code, by default the active control's text; false when nothing has.
bool SabitKartAcAktif(const QString& code = {});

} // namespace tavelmor
