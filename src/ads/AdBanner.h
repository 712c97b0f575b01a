#pragma once
// The banner as the rest of the game sees it: a thin view of the first network's banner view
// (IntitializeAdmobAds_WQ::bannerView). A destroyed view counts as no banner: it is never
// shown again.
namespace pw {

struct AdBanner {
    // A view made and shown at once, as the first network's start-up makes it (tests).
    static void Create();
    static void Show();
    static void Hide();
    static void Destroy();
    static bool exists();
    static bool visible();
};

}  // namespace pw
