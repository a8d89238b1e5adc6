#pragma once
// The two banner-advertisement requests the message and confirm dialog
// makes of the platform bridge: show the second banner, remove the banner.
// Implemented by the platform bridge (and by recording stand-ins in tests);
// the dialog keeps a plain pointer, and the bridge outlives every dialog.

class BannerAds {
public:
    // Shows the second banner.
    virtual void addAds2() = 0;
    // Removes the banner.
    virtual void removeAds() = 0;

protected:
    ~BannerAds() = default;
};
