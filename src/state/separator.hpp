#pragma once

#include <string_view>

namespace wyrm {

// The row of "-=" that frames the introduction, the town's screens and the
// combat screen: 79 columns, so printing it never leaves the cursor pending
// at the edge.
inline constexpr std::string_view kTownSeparator =
    "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";
static_assert(kTownSeparator.size() == 79);

}  // namespace wyrm
