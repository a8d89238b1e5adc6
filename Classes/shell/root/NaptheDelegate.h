#pragma once
// A child popup's answer channel to the popup or scene that opened it: a
// confirmed choice, a message to show, or that it has closed. Implemented by
// the parents (title, slot scene, top-up, shop, hero, manuals, boss popups);
// the child keeps a plain pointer to its parent, which outlives it.

class NaptheDelegate {
public:
    // The child reports a confirmed choice; the pair's meaning belongs to the two popups.
    virtual void OkNap(int code, int value) = 0;
    // The child asks its parent to show a message.
    virtual void OpenMess(const char* text) = 0;
    // The child has closed; the parent removes it and re-enables itself.
    virtual void CancelNap() = 0;

protected:
    ~NaptheDelegate() = default;
};
