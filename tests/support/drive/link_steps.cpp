// `link 12 4 2025 3 000000000000001` follows the catalogue's link to that program, with those keys.

#include "support/drive/scenario.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

const Step link{"link", [](Scenario&, QString rest) {
                    const int module = TakeWord(rest).toInt();
                    const int program = TakeWord(rest).toInt();
                    OpenLink(GetLinkAction(module, program), rest.split(' ', Qt::SkipEmptyParts));
                }};

} // namespace
} // namespace tavelmor
