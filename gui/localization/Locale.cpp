/*
 * Builds the standard locale from the stored locale name, converted to narrow text.
 */
#include "gui/localization/Locale.h"

#include "system/TextConversion.h"

namespace GuiFramework {

std::locale Locale::GetStdLocale() const
{
    return std::locale(Common::ToNarrow(m_info.localeName).c_str());
}

} // namespace GuiFramework
