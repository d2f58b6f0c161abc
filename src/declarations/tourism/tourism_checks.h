#pragma once

// The tourism contribution's own rules, after the identity checks of every declaration and the preparer's of the
// contribution files, in this order: one of the two activity tables has a row, also when there is nothing to declare;
// every activity row gives its vud sales and its rent, exactly one of them other than 0; a reduced activity other than
// winter tourism needs a reduced-rate business; an activity stands at most twice in its table, once with vud sales and
// once with rent; and every business row gives its institution, facility, document date (not after the declaration's
// month) and number, the first two in at most 36 characters. The first broken rule leads the user to its row and
// stops the writing with its message.

namespace tavelmor {

class DeclarationSource;

void TurizmKurallariniUygula(DeclarationSource& source);

} // namespace tavelmor
