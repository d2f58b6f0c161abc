#pragma once

#include "ui/forms/form_extensions.h"

#include <QStringList>

namespace tavelmor {

/// The accounts' lookup, for as long as this lives, chooses `code`; each time it opens it notes `note` in `asked`.
class AnsweredAccountLookup {
public:
    explicit AnsweredAccountLookup(const QString& code, QStringList* asked = nullptr, const QString& note = "hesap")
        : handler_(FormCommand::AccountLookup, [=](TBasisKovForm&, const QString&) {
              if (asked)
                  *asked << note;
              return code;
          })
    {
    }

private:
    FormCommandHandler handler_;
};

} // namespace tavelmor
