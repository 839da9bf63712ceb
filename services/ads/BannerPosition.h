/*
 * Names the two screen edges a banner can sit on.
 */
#pragma once

namespace services {

enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace services
