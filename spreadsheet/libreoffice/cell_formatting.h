// Values the formatting and the reading back of formats share.
#pragma once

#include <sal/types.h>
#include <com/sun/star/lang/Locale.hpp>

namespace tallyleaf {

// One indent step in 1/100 mm: 200 twips, which the .xls filter writes as indent level 1.
constexpr sal_Int16 kIndentWidth = 353;

// The locale that number format codes are written in.
css::lang::Locale formatCodeLocale();

}  // namespace tallyleaf
