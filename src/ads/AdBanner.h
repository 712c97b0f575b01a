#pragma once
// The simulated ad service's banner: there is no ad network here, so the banner is a state
// (created, shown) and every request is recorded in the service log under "Ads".
namespace pw {

struct AdBanner {
    // Created by the network start-up; until then the holder's show and hide do nothing.
    static void Create();
    static void Show();
    static void Hide();
    static void Destroy();
    static bool exists();
    static bool visible();
};

}  // namespace pw
