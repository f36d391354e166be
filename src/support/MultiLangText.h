#pragma once
// An interface text that carries its English version beside its ordinary
// text. The displayed text as set on the scene object is the Spanish one;
// a MultiLangTextController on the same object shows the right one.

#include <string>

#include "engine/ui/Text.h"

namespace zb {

class MultiLangText : public engine::ui::Text {
public:
    std::string englishText;
};

}  // namespace zb
