#pragma once
// What the root layer offers the platform part's two callbacks: a finished
// store purchase and a finished share or invite. Implemented by the root
// layer; the platform part's answers reach it on the game thread only.

class PlatformListener {
public:
    // Credits a finished store purchase (package 1 to 7; others credit nothing).
    virtual void updateRechage(int package) = 0;
    // Hands a finished social action (1 share, 2 invite) on to the city.
    virtual void updateFacebook(int kind) = 0;

protected:
    ~PlatformListener() = default;
};
